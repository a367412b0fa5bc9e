# The SDL sound output heard through SDL's disk driver, which writes what the
# device plays to a file.
grumbo_add_test(test_sound_sdl_disk SOURCES ${CMAKE_CURRENT_LIST_DIR}/sdl_disk_audio.cpp
                LIBS grumbo_lib platform_sdl)
