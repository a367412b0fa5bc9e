# The library as users get it: one library per back end (grumbo::grumbo with
# SDL2, grumbo::headless for tests and tools, grumbo::web under Emscripten),
# each holding the whole library and its back end, so no link order is left
# to the user. Static by default; BUILD_SHARED_LIBS=ON makes libgrumbo.so.1,
# exporting only what the public headers declare (platform/api.h).
# Installed: PREFIX/include/grumbo/, the libraries, a CMake package
# (find_package(grumbo 1.0)) and pkg-config files (grumbo, grumbo-headless).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

option(GRUMBO_INSTALL "Install the library (headers, libraries, CMake package, .pc files)"
       ${GRUMBO_TOP_LEVEL})

# The public headers, by their path under the source root and under
# PREFIX/include/grumbo. Every one of them compiles on its own.
set(GRUMBO_PUBLIC_HEADERS
  grumbo.h
  platform/api.h platform/window.h platform/video.h platform/audio.h
  platform/input_devices.h platform/file_reader.h
  diag/log.h diag/last_error.h
  gfx/clock.h gfx/display.h gfx/frame_stats.h gfx/palette.h gfx/primitives.h
  gfx/random.h gfx/text.h
  sprite/bmp_file.h sprite/bob.h sprite/image.h
  sound/sound.h
  input/input.h
  start/start.h)
# The headless back end's controls, for users of grumbo::headless.
set(GRUMBO_HEADLESS_HEADERS
  platform/headless/headless.h platform/headless/headless_video.h
  platform/headless/headless_audio.h platform/headless/headless_input.h)
set(GRUMBO_ALL_PUBLIC_HEADERS ${GRUMBO_PUBLIC_HEADERS} ${GRUMBO_HEADLESS_HEADERS})

# A project that adds this source tree sees the same <grumbo/...> headers as
# an installed copy: copies of the public ones only, kept up to date.
set(GRUMBO_BUILD_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
foreach(header ${GRUMBO_ALL_PUBLIC_HEADERS})
  configure_file(${PROJECT_SOURCE_DIR}/${header} ${GRUMBO_BUILD_INCLUDE_DIR}/grumbo/${header} COPYONLY)
endforeach()

# The layers and back ends are built once, with hidden visibility; the user
# libraries are made of their objects.
foreach(part grumbo_lib platform_common platform_sdl platform_headless platform_web)
  if(TARGET ${part})
    set_target_properties(${part} PROPERTIES
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON
      POSITION_INDEPENDENT_CODE ${BUILD_SHARED_LIBS})
  endif()
endforeach()

# grumbo_user_library(<target> <output name> <export name> <back end> <dependency>...)
function(grumbo_user_library target output export back_end)
  add_library(${target}
    $<TARGET_OBJECTS:grumbo_lib> $<TARGET_OBJECTS:platform_common> $<TARGET_OBJECTS:platform_${back_end}>)
  add_library(grumbo::${export} ALIAS ${target})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output}
    EXPORT_NAME ${export}
    LINKER_LANGUAGE CXX
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    # Two back ends in one program cannot work: CMake refuses to link both.
    INTERFACE_GRUMBO_BACK_END ${back_end}
    COMPATIBLE_INTERFACE_STRING GRUMBO_BACK_END)
  target_include_directories(${target} INTERFACE
    $<BUILD_INTERFACE:${GRUMBO_BUILD_INCLUDE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} INTERFACE cxx_std_17)
  target_link_libraries(${target} PRIVATE ${ARGN})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL SHARED_LIBRARY AND NOT APPLE)
    # A missing symbol is found when the library is made, not by its users.
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

if(WIN32)
  # The Windows build ships the game (tools/windows); the library's package
  # for other programs is made on Linux and in the browser.
  return()
elseif(EMSCRIPTEN)
  grumbo_user_library(grumbo_web_library grumbo-web web web)
  set(GRUMBO_USER_LIBRARIES grumbo_web_library)
else()
  # A target of our own for SDL2, so the installed package can make the same
  # one without touching the user's own SDL2_* variables.
  pkg_check_modules(GRUMBO_SDL2 REQUIRED IMPORTED_TARGET sdl2)
  grumbo_user_library(grumbo_library grumbo grumbo sdl
    PkgConfig::GRUMBO_SDL2 Threads::Threads ${CMAKE_DL_LIBS})
  set(GRUMBO_USER_LIBRARIES grumbo_library)
  if(TARGET platform_headless)
    grumbo_user_library(grumbo_headless_library grumbo-headless headless headless PNG::PNG)
    list(APPEND GRUMBO_USER_LIBRARIES grumbo_headless_library)
  endif()
endif()

if(NOT GRUMBO_INSTALL)
  return()
endif()

set(GRUMBO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/grumbo)
foreach(header ${GRUMBO_ALL_PUBLIC_HEADERS})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/grumbo/${folder} COMPONENT dev)
endforeach()

if(BUILD_SHARED_LIBS)
  set(GRUMBO_STATIC OFF)
else()
  set(GRUMBO_STATIC ON)
endif()
# Paths in the .pc files are relative to the file itself, so a moved tree works.
file(RELATIVE_PATH GRUMBO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
# One export file per library (grumbo-<name>-targets.cmake), so the package
# loads only the ones whose dependencies are found.
foreach(target ${GRUMBO_USER_LIBRARIES})
  get_target_property(name ${target} EXPORT_NAME)
  install(TARGETS ${target} EXPORT grumbo-${name}-targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT dev)
  install(EXPORT grumbo-${name}-targets NAMESPACE grumbo:: DESTINATION ${GRUMBO_CMAKE_DIR}
          COMPONENT dev)
endforeach()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/grumboConfig.cmake.in
  ${PROJECT_BINARY_DIR}/cmake/grumboConfig.cmake INSTALL_DESTINATION ${GRUMBO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cmake/grumboConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/cmake/grumboConfig.cmake
              ${PROJECT_BINARY_DIR}/cmake/grumboConfigVersion.cmake
        DESTINATION ${GRUMBO_CMAKE_DIR} COMPONENT dev)

# pkg-config: a static library brings its dependencies into --libs, a shared
# one keeps them private.
if(NOT EMSCRIPTEN)
  if(GRUMBO_STATIC)
    set(GRUMBO_PC_REQUIRES "Requires")
    set(GRUMBO_PC_SDL_LIBS "-pthread -l${CMAKE_DL_LIBS}")
  else()
    set(GRUMBO_PC_REQUIRES "Requires.private")
    set(GRUMBO_PC_SDL_LIBS "")
  endif()
  set(GRUMBO_PC_NAME grumbo)
  set(GRUMBO_PC_LIBRARY grumbo)
  set(GRUMBO_PC_WHAT "with the SDL2 back end")
  set(GRUMBO_PC_DEPENDS sdl2)
  set(GRUMBO_PC_LIBS "${GRUMBO_PC_SDL_LIBS}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/grumbo.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/grumbo.pc @ONLY)
  set(pc_files ${PROJECT_BINARY_DIR}/pkgconfig/grumbo.pc)
  if(TARGET grumbo_headless_library)
    set(GRUMBO_PC_NAME grumbo-headless)
    set(GRUMBO_PC_LIBRARY grumbo-headless)
    set(GRUMBO_PC_WHAT "with the headless back end (virtual clock, scripted input, readable screen)")
    set(GRUMBO_PC_DEPENDS libpng)
    set(GRUMBO_PC_LIBS "")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/grumbo.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/grumbo-headless.pc @ONLY)
    list(APPEND pc_files ${PROJECT_BINARY_DIR}/pkgconfig/grumbo-headless.pc)
  endif()
  install(FILES ${pc_files} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endif()

# The reference: Doxygen over the public headers, into build/docs/html. The
# test library_docs fails on any warning, an undocumented declaration first.
find_program(DOXYGEN_PROGRAM doxygen)
if(GRUMBO_TOP_LEVEL AND DOXYGEN_PROGRAM)
  list(TRANSFORM GRUMBO_ALL_PUBLIC_HEADERS PREPEND "${PROJECT_SOURCE_DIR}/" OUTPUT_VARIABLE doc_inputs)
  list(JOIN doc_inputs " " doc_inputs)
  foreach(kind docs docs-check)
    set(warn_as_error NO)
    if(kind STREQUAL docs-check)
      set(warn_as_error FAIL_ON_WARNINGS)
    endif()
    file(WRITE ${PROJECT_BINARY_DIR}/${kind}/Doxyfile
      "@INCLUDE = ${PROJECT_SOURCE_DIR}/Doxyfile\n"
      "PROJECT_NUMBER = ${PROJECT_VERSION}\n"
      "INPUT = ${doc_inputs}\n"
      "EXCLUDE =\n"
      "STRIP_FROM_PATH = ${PROJECT_SOURCE_DIR}\n"
      "STRIP_FROM_INC_PATH = ${PROJECT_SOURCE_DIR}\n"
      "OUTPUT_DIRECTORY = ${PROJECT_BINARY_DIR}/${kind}\n"
      "WARN_AS_ERROR = ${warn_as_error}\n")
  endforeach()
  add_custom_target(docs
    COMMAND ${DOXYGEN_PROGRAM} ${PROJECT_BINARY_DIR}/docs/Doxyfile
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "The reference, in ${PROJECT_BINARY_DIR}/docs/html/index.html"
    VERBATIM)
  set(GRUMBO_DOCS_CHECK ${PROJECT_BINARY_DIR}/docs-check/Doxyfile)
endif()
