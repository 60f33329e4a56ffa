target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CostumeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CostumeScriptable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CostumeComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CostumePanel.cpp)
