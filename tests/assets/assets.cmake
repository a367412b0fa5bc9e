# Included by this folder's CMakeLists.txt: points the asset tests at the
# generated files. Run with -P, it checks that ImageMagick and sox read every
# generated file as what it is.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  target_compile_definitions(test_assets_files PRIVATE
    GRUMBO_ASSET_DIR="${GRUMBO_ASSET_DIR}" ASSETGEN_PATH="$<TARGET_FILE:assetgen>")
  add_dependencies(test_assets_files assets)
  add_test(NAME assets_identify_soxi
           COMMAND ${CMAKE_COMMAND} -DASSET_DIR=${GRUMBO_ASSET_DIR} -P ${CMAKE_CURRENT_LIST_FILE})
  return()
endif()

find_program(IDENTIFY identify)
find_program(SOXI soxi)
if(NOT IDENTIFY OR NOT SOXI)
  message(FATAL_ERROR "identify (imagemagick) and soxi (sox) are needed: run tools/setup.sh")
endif()

# file, then width x height of the whole sheet
set(images
  "Fire.bmp 256x179" "grumbo_wave.bmp 284x200" "title2.bmp 204x76" "grumbo_back.bmp 320x200"
  "grumbo.bmp 176x146" "nuke.bmp 260x112" "nuke_cam.bmp 156x76")
foreach(entry ${images})
  separate_arguments(parts UNIX_COMMAND "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 size)
  execute_process(COMMAND ${IDENTIFY} -format "%m %wx%h %z %k" ${ASSET_DIR}/${name}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  message(STATUS "${name}: ${out}")
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "identify ${name}: ${rc} ${err}")
  endif()
  # An 8-bit Windows bitmap of the sheet's size, with a full colour table in use.
  if(NOT out MATCHES "^BMP3? ${size} 8 ")
    message(FATAL_ERROR "identify ${name}: expected an 8-bit BMP of ${size}, got '${out}'")
  endif()
endforeach()

set(sounds intro.wav ice2.wav Expl2.wav Launch.wav LT.wav scream2.wav scream2b.wav scream3.wav
           grumbo_laugh1.wav grumbo_laugh2.wav)
foreach(name ${sounds})
  execute_process(COMMAND ${SOXI} ${ASSET_DIR}/${name}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "soxi ${name}: ${rc} ${err}")
  endif()
  string(REGEX MATCH "Duration[^\n]*" duration "${out}")
  message(STATUS "${name}: ${duration}")
  foreach(expect "Channels       : 1" "Sample Rate    : 11025" "Precision      : 8-bit"
                 "Sample Encoding: 8-bit Unsigned Integer PCM")
    string(FIND "${out}" "${expect}" at)
    if(at LESS 0)
      message(FATAL_ERROR "soxi ${name}: no '${expect}' in\n${out}")
    endif()
  endforeach()
endforeach()
