# The base of the game layer: constants, utilities, template copies and saved preferences. A library
# of its own so that the game's folders can be tested against it while the others are built.
add_library(scramble_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Constants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Instantiator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerPrefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Technical.cpp)
target_link_libraries(scramble_shell PUBLIC scramble_options scramble_platform)
target_link_libraries(scramble_game PUBLIC scramble_shell)

target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp)
