# The start-up check of the game's files, seen by running the real program
# through the replay engine; the library is linked after the game and
# before the headless back end it calls.
grumbo_add_test(test_game_file_check
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/file_check_start_up.cpp
  LIBS grumbo_replay_engine grumbo_app grumbo_game grumbo_lib platform_headless)
