# How tests and scripts start the game's launcher: the executable itself, or on a cross build
# a small script beside it (desktop/unicycle-emulated) that runs it under the emulator with the
# sysroot as its root and the target's JDK for the embedded JVM, unless JAVA_HOME is set.
include_guard(GLOBAL)
if(CMAKE_CROSSCOMPILING)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " UNICYCLE_EMULATOR_LINE)
  set(UNICYCLE_LAUNCHER_COMMAND ${CMAKE_BINARY_DIR}/desktop/unicycle-emulated)
  file(GENERATE OUTPUT ${UNICYCLE_LAUNCHER_COMMAND}
    CONTENT "#!/bin/sh\n: \"\${JAVA_HOME:=${UNICYCLE_TARGET_JDK}}\"\nexport JAVA_HOME\nexec ${UNICYCLE_EMULATOR_LINE} $<TARGET_FILE:unicycle> \"$@\"\n"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
else()
  set(UNICYCLE_LAUNCHER_COMMAND $<TARGET_FILE:unicycle>)
endif()
