# armeabi-v7a, the 32-bit ARM of older Android phones (cmake --preset armhf).
set(UNICYCLE_DEBIAN_ARCH armhf)
set(UNICYCLE_TRIPLET arm-linux-gnueabihf)
set(UNICYCLE_PROCESSOR armv7l)
set(UNICYCLE_QEMU qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
