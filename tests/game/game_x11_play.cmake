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
