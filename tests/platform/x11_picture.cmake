# The SDL window shows exactly the picture the headless back end saves: one
# program drawn twice, once per back end, compared under Xvfb.
add_executable(x11_picture_sdl ${CMAKE_CURRENT_SOURCE_DIR}/x11_picture.cpp)
target_link_libraries(x11_picture_sdl PRIVATE grumbo_lib platform_sdl)
add_executable(x11_picture_headless ${CMAKE_CURRENT_SOURCE_DIR}/x11_picture.cpp)
target_compile_definitions(x11_picture_headless PRIVATE X11_PICTURE_HEADLESS)
target_link_libraries(x11_picture_headless PRIVATE grumbo_lib platform_headless)
grumbo_add_x11_test(x11_platform_screenshot
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_screenshot.sh
          $<TARGET_FILE:x11_picture_sdl> $<TARGET_FILE:x11_picture_headless>)
# The same through the renderer's texture path (the server's software
# OpenGL makes the back end choose the CPU path by itself).
grumbo_add_x11_test(x11_platform_screenshot_gpu
  COMMAND env GRUMBO_PRESENT=gpu bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_screenshot.sh
          $<TARGET_FILE:x11_picture_sdl> $<TARGET_FILE:x11_picture_headless>)
