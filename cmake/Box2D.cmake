# Box2D, compiled by us from Debian's source package (scripts/setup.sh fetches it into the
# machine's cache), so that every build does Box2D's arithmetic with our float rules, and the
# builds whose platform has no Box2D (the phone's NDK, the browser) have one.
#   unicycle_add_box2d(SOURCE_DIR)   a static library box2d, known as box2d::box2d
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/Cache.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/FloatRules.cmake)

function(unicycle_add_box2d source_dir)
  if(NOT EXISTS "${source_dir}/include/box2d/box2d.h")
    message(FATAL_ERROR "No Box2D source in ${source_dir}: run scripts/setup.sh")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${source_dir}/src/*.cpp")
  add_library(box2d STATIC ${sources})
  add_library(box2d::box2d ALIAS box2d)
  target_include_directories(box2d SYSTEM PUBLIC "${source_dir}/include")
  target_include_directories(box2d PRIVATE "${source_dir}/src")
  # Not our code: none of our warning options, only the float rules (and whatever the preset's
  # CMAKE_CXX_FLAGS add, sanitizers among them).
  set_target_properties(box2d PROPERTIES COMPILE_OPTIONS "${UNICYCLE_FLOAT_OPTIONS};-w")
endfunction()

# The unpacked source package in the cache ("box2d-2.4.1"), unless a folder is given.
file(GLOB UNICYCLE_BOX2D_FOUND LIST_DIRECTORIES true "${UNICYCLE_CACHE}/debian-source/box2d/box2d-2.4*")
list(SORT UNICYCLE_BOX2D_FOUND)
list(POP_BACK UNICYCLE_BOX2D_FOUND UNICYCLE_BOX2D_NEWEST)
set(UNICYCLE_BOX2D_SOURCE "${UNICYCLE_BOX2D_NEWEST}" CACHE PATH "Box2D 2.4's source folder")
