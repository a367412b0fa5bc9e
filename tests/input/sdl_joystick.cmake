# The SDL back end's joystick path, on SDL's virtual joysticks (no display needed).
grumbo_add_test(test_input_sdl_joystick
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/sdl_joystick_tests.cpp
  LIBS grumbo_game grumbo_lib platform_sdl)
