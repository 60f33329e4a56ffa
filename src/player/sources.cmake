target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SimpleCharacterController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OrbitingCamera.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CameraSight.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MovingPlatform.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysicsSimulationUpdater.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FigureAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CharacterPose.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CharacterPoser.cpp)
target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlayerComponents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckpointObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DeathObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GoalObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EliminateObject.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ObjectManager.cpp)
