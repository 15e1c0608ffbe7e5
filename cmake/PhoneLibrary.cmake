# How the phone's native library is linked, as Android asks of every app with native code:
# LOAD segments aligned to 16 KB (devices with 16 KB pages load nothing less), every symbol bound
# at load time and the relocated data made read-only after (-z now, RELRO), no relocation in the
# code (-z text refuses the link otherwise) and a stack that cannot be executed.
include_guard(GLOBAL)
set(UNICYCLE_PHONE_LINK_OPTIONS
  -Wl,-z,max-page-size=16384
  -Wl,-z,now -Wl,-z,relro -Wl,-z,text -Wl,-z,noexecstack)
target_link_options(unicycle_phone PRIVATE ${UNICYCLE_PHONE_LINK_OPTIONS})
