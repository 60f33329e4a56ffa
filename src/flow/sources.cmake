target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FlowComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MinigameRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankingObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageObject.cpp)
# Panel texts use the composite formats ("<size=60>{0} / {1}</size>") as written.
target_link_libraries(scramble_game PRIVATE fmt::fmt)
