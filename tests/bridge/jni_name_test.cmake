# The export names of the host's native methods, escaped by the JNI rule: run with cmake -P.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/JniName.cmake)

# Each case: a name for the failure, the class path, its escaped form.
set(cases
  "plain package|com/brimly/unicycle/HostActivity|com_brimly_unicycle_HostActivity"
  "underscore in the package|com/brimly/uni_cycle/HostActivity|com_brimly_uni_1cycle_HostActivity"
  "underscore in the class|com/brimly/unicycle/Host_Activity|com_brimly_unicycle_Host_1Activity"
  "nested class|com/brimly/unicycle/Host$Bridge|com_brimly_unicycle_Host_00024Bridge"
  "accented letters|com/brimly/café/Ünicycle|com_brimly_caf_000e9__000dcnicycle"
  "beyond the basic plane|com/brimly/𝄞/Host|com_brimly__0d834_0dd1e_Host"
)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 class)
  list(GET fields 2 expected)
  jni_mangle(actual "${class}")
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${name}: ${class} gave ${actual}, not ${expected}")
  endif()
endforeach()

# ';' and '[' are list separators to CMake, so they are checked one by one.
jni_mangle(actual "[Lcom/brimly/Host;")
if(NOT actual STREQUAL "_3Lcom_brimly_Host_2")
  message(SEND_ERROR "array and semicolon: gave ${actual}, not _3Lcom_brimly_Host_2")
endif()
