# The browser build finds its libraries where scripts/web_libraries.sh built them, in the
# machine's cache.
include(${CMAKE_CURRENT_LIST_DIR}/Cache.cmake)
set(UNICYCLE_WEB_PREFIX "${UNICYCLE_CACHE}/web/prefix" CACHE PATH "Libraries built for the browser")
if(NOT EXISTS "${UNICYCLE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No libraries for the browser in ${UNICYCLE_WEB_PREFIX}: run scripts/setup.sh web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${UNICYCLE_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${UNICYCLE_WEB_PREFIX}")
# Only these libraries' pkg-config files, never the machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${UNICYCLE_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
