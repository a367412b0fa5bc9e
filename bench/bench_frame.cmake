# The frame benchmark compares against SDL2's own software surfaces, so it
# links SDL2 as well as the library on the headless back end.
grumbo_add_benchmark(bench_frame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench_frame.cpp
  LIBS grumbo_lib platform_headless PkgConfig::SDL2)
