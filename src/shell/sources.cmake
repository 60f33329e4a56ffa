target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Constants.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Instantiator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerPrefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Technical.cpp)
