# Cross compiling for a phone's CPU with Debian's cross compiler and a sysroot of Debian's
# packages for that CPU (scripts/setup.sh ARCH makes it), the binaries run here by qemu in user
# mode with the sysroot as their root, so ctest and our scripts need no binfmt.
# Set before including: UNICYCLE_DEBIAN_ARCH (arm64), UNICYCLE_TRIPLET (aarch64-linux-gnu),
# UNICYCLE_PROCESSOR (aarch64), UNICYCLE_QEMU (qemu-aarch64-static).
include(${CMAKE_CURRENT_LIST_DIR}/Cache.cmake)

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${UNICYCLE_PROCESSOR})
set(CMAKE_C_COMPILER ${UNICYCLE_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${UNICYCLE_TRIPLET}-g++)
# GCC notes where its ARM calling conventions changed (GCC 7.1, 10.1); everything here is built
# by one GCC 12, so the notes tell nothing.
set(CMAKE_CXX_FLAGS_INIT "-Wno-psabi")

set(CMAKE_SYSROOT "${UNICYCLE_CACHE}/sysroot-${UNICYCLE_DEBIAN_ARCH}")
if(NOT EXISTS "${CMAKE_SYSROOT}/.packages")
  message(FATAL_ERROR "No ${UNICYCLE_DEBIAN_ARCH} sysroot in ${CMAKE_SYSROOT}: run scripts/setup.sh ${UNICYCLE_DEBIAN_ARCH}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(UNICYCLE_QEMU_PATH ${UNICYCLE_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${UNICYCLE_QEMU_PATH};-L;${CMAKE_SYSROOT}")

# pkg-config reads the target's .pc files only, and puts the sysroot before their paths.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${CMAKE_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR} "${CMAKE_SYSROOT}/usr/lib/${UNICYCLE_TRIPLET}/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig")

# The target's JDK for JNI and the embedded JVM; javac stays the machine's own (JAVA_HOME is
# left to it), as class files are the same on every CPU.
set(UNICYCLE_TARGET_JDK "/usr/lib/jvm/java-17-openjdk-${UNICYCLE_DEBIAN_ARCH}")
set(JAVA_INCLUDE_PATH "${CMAKE_SYSROOT}${UNICYCLE_TARGET_JDK}/include" CACHE PATH "")
set(JAVA_INCLUDE_PATH2 "${CMAKE_SYSROOT}${UNICYCLE_TARGET_JDK}/include/linux" CACHE PATH "")
set(JAVA_JVM_LIBRARY "${CMAKE_SYSROOT}${UNICYCLE_TARGET_JDK}/lib/server/libjvm.so" CACHE FILEPATH "")
