target_sources(scramble_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AdManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FacebookManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LanguagePanel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LightManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RateManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RemoteManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServiceComponents.cpp)
