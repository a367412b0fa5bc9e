# The SDL back end under Xvfb: a probe program opens the window and the
# devices, a script drives them with xdotool.
add_executable(x11_input_probe ${CMAKE_CURRENT_SOURCE_DIR}/x11_input_probe.cpp)
target_link_libraries(x11_input_probe PRIVATE grumbo_lib platform_sdl)
grumbo_add_x11_test(x11_input COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_input.sh $<TARGET_FILE:x11_input_probe>)
