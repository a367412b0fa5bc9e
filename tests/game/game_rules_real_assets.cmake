# The loaders against the generated image and sound files, read from their folder.
if(TARGET test_game_rules_real_assets)
  target_compile_definitions(test_game_rules_real_assets PRIVATE
    GRUMBO_RULES_ASSET_DIR="${GRUMBO_ASSET_DIR}")
  if(TARGET assets)
    add_dependencies(test_game_rules_real_assets assets)
  endif()
endif()
