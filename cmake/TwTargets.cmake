# The code is built as object libraries (one per subsystem folder) and linked whole
# into every program, so the type registrations in static initialisers are never
# dropped.

set(TW_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets")
if(EMSCRIPTEN)
  # In the browser the assets are a preloaded file system at /assets.
  set(TW_WEB_ASSETS_SOURCE "${TW_ASSETS_DIR}")
  set(TW_ASSETS_DIR "/assets")
endif()
set(TW_TEST_DATA_DIR "${CMAKE_SOURCE_DIR}/tests/data")

# tw_link_subsystems(target platform animation ...): link those subsystems.
function(tw_link_subsystems target)
  foreach(dir ${ARGN})
    if(TARGET tw_${dir})
      target_link_libraries(${target} PRIVATE tw_${dir})
    endif()
    # The engine's backends come with the engine.
    if(dir STREQUAL "platform")
      target_link_libraries(${target} PRIVATE tw_platform_sdl)
    endif()
  endforeach()
  target_link_libraries(${target} PRIVATE tw_deps)
endfunction()

# tw_link_all(target): link the engine and every subsystem.
function(tw_link_all target)
  tw_link_subsystems(${target} ${TW_SUBSYSTEMS})
endfunction()

# Sanitizer reports name functions and lines only through llvm-symbolizer. Debian's
# llvm-14 puts it in /usr/lib/llvm-14/bin (only the llvm package links it into PATH),
# so the tests of sanitizer and fuzz builds are told where it is.
find_program(TW_LLVM_SYMBOLIZER NAMES llvm-symbolizer llvm-symbolizer-14
             PATHS /usr/lib/llvm-14/bin NO_DEFAULT_PATH)
if(NOT TW_LLVM_SYMBOLIZER)
  find_program(TW_LLVM_SYMBOLIZER NAMES llvm-symbolizer llvm-symbolizer-14)
endif()

# tw_symbolize_tests(): every test of the calling folder gets ASAN_SYMBOLIZER_PATH.
function(tw_symbolize_tests)
  if(NOT TW_LLVM_SYMBOLIZER OR NOT (TW_SANITIZE OR TW_FUZZ))
    return()
  endif()
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT
                 "ASAN_SYMBOLIZER_PATH=${TW_LLVM_SYMBOLIZER}")
  endif()
endfunction()
