target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ControlPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CountdownPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EliminatePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameStatsPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JoiningPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelSelectPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainMenuPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PausePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QualifiedPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RankPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReturnLobbyPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RoundOverPanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaitingPanel.cpp)
