# The Windows tests. Every one runs under Wine in one prefix made fresh by
# the wine_prefix fixture, whose server stays up until the last test ends.
# GoogleTest is built from Debian's sources with the same compiler.
set(GRUMBO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

add_test(NAME wine_prefix_start
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine_prefix.sh start ${GRUMBO_WINEPREFIX})
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120 LABELS windows)
add_test(NAME wine_prefix_stop
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine_prefix.sh stop ${GRUMBO_WINEPREFIX})
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP wine LABELS windows)

# win_wine_test(name): the settings every test under Wine needs.
function(win_wine_test name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine
    ENVIRONMENT "WINEPREFIX=${GRUMBO_WINEPREFIX}" LABELS windows)
endfunction()

# win_display_test(name): a test that uses the prefix's one X display; such
# tests take turns, as each looks at the whole screen and moves the focus.
function(win_display_test name)
  win_wine_test(${name})
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_display)
endfunction()

# The library's unit tests that need no window, from the native test folders.
# Left out: what reads PNG files or the generated assets through the native
# tools, and the tests of the SDL and X11 paths.
set(win_unit_tests
  diag/test_log
  gfx/test_clock gfx/test_frame_stats gfx/test_gfx_display gfx/test_gfx_font gfx/test_gfx_palette
  gfx/test_gfx_primitives gfx/test_gfx_text gfx/test_gfx_transition
  sprite/test_sprite_bmp_file sprite/test_sprite_bob sprite/test_sprite_bob_motion
  sprite/test_sprite_image
  sound/test_sound_load sound/test_sound_mixer sound/test_sound_slots
  input/test_input_devices input/test_input_layer
  platform/test_platform_file_reader platform/test_platform_present
  platform/test_platform_settings platform/test_platform_surfaces
  game/test_game_rules_assets game/test_game_rules_missing_files game/test_game_rules_player
  game/test_game_rules_scripted_game game/test_game_rules_waves game/test_game_screens
  app/test_options)
foreach(entry ${win_unit_tests})
  get_filename_component(name ${entry} NAME)
  add_executable(${name} ${CMAKE_SOURCE_DIR}/tests/${entry}.cpp)
  target_link_libraries(${name} PRIVATE grumbo_app grumbo_game grumbo_lib platform_headless
                        gtest gtest_main Threads::Threads)
  # The tests themselves unoptimised: they build in half the time and run in
  # a fraction of a second either way; the library under them is the release one.
  target_compile_options(${name} PRIVATE -O0)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.work)
  file(MAKE_DIRECTORY ${work})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${work})
  win_wine_test(${name})
endforeach()

# Tests that compare with the native build's headless pictures need
# GRUMBO_NATIVE_BUILD (set in CMakeLists.txt beside this file).

# win_program_wrapper(target): a script that runs the target's .exe under
# Wine, for test scripts that start a program by one path.
function(win_program_wrapper target)
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}.sh
       CONTENT "#!/bin/sh\nexec '${CMAKE_CURRENT_SOURCE_DIR}/wine_run.sh' '$<TARGET_FILE:${target}>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)
endfunction()

# The window shows exactly the picture the headless back end saves, after a
# flip and after a palette change without one (full screen, scaled by 2 with
# StretchDIBits).
add_executable(x11_picture_win32 ${CMAKE_SOURCE_DIR}/tests/platform/x11_picture.cpp)
target_link_libraries(x11_picture_win32 PRIVATE grumbo_lib platform_win32)
win_program_wrapper(x11_picture_win32)
if(EXISTS ${GRUMBO_NATIVE_BUILD}/CMakeCache.txt)
  add_test(NAME win_picture
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with_display.sh env PICTURE_WAIT_SECONDS=60 bash
                   ${CMAKE_SOURCE_DIR}/tests/platform/x11_screenshot.sh
                   ${CMAKE_CURRENT_BINARY_DIR}/x11_picture_win32.sh
                   ${GRUMBO_NATIVE_BUILD}/tests/platform/x11_picture_headless)
  win_display_test(win_picture)
endif()

# Relative motion (more than the screen is wide), a click and a held key
# sent by xdotool are read through the input layer.
add_executable(x11_input_probe_win32 ${CMAKE_SOURCE_DIR}/tests/input/x11_input_probe.cpp)
target_link_libraries(x11_input_probe_win32 PRIVATE grumbo_lib platform_win32)
win_program_wrapper(x11_input_probe_win32)
add_test(NAME win_input
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with_display.sh bash
                 ${CMAKE_SOURCE_DIR}/tests/windows/input.sh
                 ${CMAKE_CURRENT_BINARY_DIR}/x11_input_probe_win32.sh)
win_display_test(win_input)

# The real program, played (see tests/windows/game.sh).
if(EXISTS ${GRUMBO_NATIVE_BUILD}/CMakeCache.txt AND EXISTS ${GRUMBO_WIN_ASSETS}/title2.bmp)
  add_test(NAME win_game
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with_display.sh bash
                   ${CMAKE_SOURCE_DIR}/tests/windows/game.sh ${CMAKE_CURRENT_SOURCE_DIR}/wine_run.sh
                   $<TARGET_FILE:grumbo> ${GRUMBO_WIN_ASSETS}
                   ${GRUMBO_NATIVE_BUILD}/tools/replay/grumbo-replay)
  win_display_test(win_game)
  set_tests_properties(win_game PROPERTIES TIMEOUT 180)
endif()

# The zip and the installer (see tests/windows/package.sh).
add_test(NAME win_package
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/with_display.sh bash
                 ${CMAKE_SOURCE_DIR}/tests/windows/package.sh ${CMAKE_CURRENT_SOURCE_DIR}/wine_run.sh
                 ${GRUMBO_WIN_ZIP} ${GRUMBO_WIN_SETUP})
win_display_test(win_package)
set_tests_properties(win_package PROPERTIES TIMEOUT 180)
