# The end-to-end test runs the real program (entry and message loop included)
# through the replay engine, in the folder of the generated assets.
if(TARGET test_game_end_to_end)
  target_link_libraries(test_game_end_to_end PRIVATE grumbo_replay_engine)
  target_compile_definitions(test_game_end_to_end PRIVATE
    GRUMBO_TEST_ASSET_DIR="${GRUMBO_ASSET_DIR}")
  if(TARGET assets)
    add_dependencies(test_game_end_to_end assets)
  endif()
endif()
