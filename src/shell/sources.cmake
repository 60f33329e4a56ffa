target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Constants.cpp)
