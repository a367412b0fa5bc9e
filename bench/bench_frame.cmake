# The frame benchmark compares against SDL2's own software surfaces, so it
# links SDL2 as well as the library on the headless back end. Its floor calls
# libc's memset/memcpy, never the compiler's inline copies.
grumbo_add_benchmark(bench_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_frame.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/frame_floor.cpp
  LIBS grumbo_lib platform_headless PkgConfig::SDL2)
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/frame_floor.cpp PROPERTIES
  COMPILE_OPTIONS "-fno-builtin-memcpy;-fno-builtin-memset")
