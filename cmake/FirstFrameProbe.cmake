# Start-up of the whole game beside a bare process that loads the same assets; one process a
# sample (a process gets one JVM), run by scripts/first_frame.py. Linked as the launcher is.
# Built with the tests too, which run it once in a window.
add_executable(first_frame_probe ${PROJECT_SOURCE_DIR}/bench/first_frame_probe.cpp)
target_link_options(first_frame_probe PRIVATE "LINKER:--no-as-needed")
target_link_libraries(first_frame_probe PRIVATE unicycle_launcher unicycle_native)
target_compile_definitions(first_frame_probe PRIVATE BENCH_ASSETS="${PROJECT_SOURCE_DIR}/assets")
add_dependencies(first_frame_probe unicycle_host_classes)
# Beside the benchmarks, where the script looks for it.
set_target_properties(first_frame_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
