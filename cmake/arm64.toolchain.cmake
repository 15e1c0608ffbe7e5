# arm64-v8a, the CPU of every current Android phone (cmake --preset arm64).
set(UNICYCLE_DEBIAN_ARCH arm64)
set(UNICYCLE_TRIPLET aarch64-linux-gnu)
set(UNICYCLE_PROCESSOR aarch64)
set(UNICYCLE_QEMU qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/DebianCross.cmake)
