target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BotComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChanceJumpTrigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnemyManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EnemyObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JumpTrigger.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NavMeshActiveTrigger.cpp)
