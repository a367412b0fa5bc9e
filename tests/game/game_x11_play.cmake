# The game played in a real window under Xvfb with xdotool: space, mouse
# motion and clicks, a screenshot of the play field, Escape. Leaves its
# screenshot in the test's build folder.
grumbo_add_x11_test(game_x11_play
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_play.sh $<TARGET_FILE:grumbo> ${GRUMBO_ASSET_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/game_x11_play.png
  TIMEOUT 150)

# Another window takes the focus: the game pauses, and a click resumes it.
grumbo_add_x11_test(game_x11_pause
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_pause.sh $<TARGET_FILE:grumbo> ${GRUMBO_ASSET_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/game_x11_pause.png
  TIMEOUT 150)

# In the sanitizer build the same play runs in the sanitized program and must
# end with status 0 and no report; labelled apart from x11, so the sanitizer
# run (which leaves the other window tests out) runs it. Its X server has no
# GLX: Mesa's driver would be unloaded at exit, and what it still holds then
# could no longer be told from a leak of ours.
if(GRUMBO_SANITIZE)
  grumbo_add_x11_test(game_x11_play_sanitized
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_play.sh $<TARGET_FILE:grumbo> ${GRUMBO_ASSET_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/game_x11_play_sanitized.png
    LABEL sanitized_window
    SERVER_ARGS -extension GLX
    TIMEOUT 240)
  if(TEST game_x11_play_sanitized)
    set_tests_properties(game_x11_play_sanitized PROPERTIES ENVIRONMENT
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tools/lsan-suppressions.txt:print_suppressions=0")
  endif()
endif()

# Under a window manager: the icon, the click that brings the focus back
# resumes, and a resized window keeps the scale rule.
grumbo_add_x11_test(game_x11_window_manager
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/x11_window_manager.sh $<TARGET_FILE:grumbo>
          ${GRUMBO_ASSET_DIR} ${CMAKE_CURRENT_BINARY_DIR}/game_x11_window_manager.png
  TIMEOUT 150)
