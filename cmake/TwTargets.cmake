# The code is built as object libraries and linked whole into every program, so
# the type registrations that live in static initialisers are never dropped.

set(TW_ASSETS_DIR "${CMAKE_SOURCE_DIR}/assets")
set(TW_TEST_DATA_DIR "${CMAKE_SOURCE_DIR}/tests/data")

# tw_link_all(target): link the engine and the game into a program.
function(tw_link_all target)
  target_link_libraries(${target} PRIVATE tw_engine tw_game)
  target_link_libraries(${target} PRIVATE tw_deps)
endfunction()
