// The round flow's component kinds: the stage and rank managers, the stage and line-up roots and
// every panel before, during and after a round.
#include "flow/RankManager.h"
#include "flow/RankingObject.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/CountdownPanel.h"
#include "flow/panels/EliminatePanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PausePanel.h"
#include "flow/panels/QualifiedPanel.h"
#include "flow/panels/RankPanel.h"
#include "flow/panels/ReturnLobbyPanel.h"
#include "flow/panels/RoundOverPanel.h"
#include "flow/panels/WaitingPanel.h"
#include "shell/GameComponents.h"

namespace scramble {

// Each class describes itself in a static Register, and this function only hands the one registry
// along, so it needs no instance of them and keeps no state. A kind added to the round flow needs
// its include above and its own call here, or this function leaves it out.
void RegisterFlowComponents(ComponentRegistry& registry) {
    StageManager::Register(registry);
    RankManager::Register(registry);
    StageObject::Register(registry);
    RankingObject::Register(registry);

    // The panels follow as a second group. No call here uses a result of an earlier one; the
    // registry is all they share.
    MainMenuPanel::Register(registry);
    JoiningPanel::Register(registry);
    LevelSelectPanel::Register(registry);
    CountdownPanel::Register(registry);
    ControlPanel::Register(registry);
    WaitingPanel::Register(registry);
    RankPanel::Register(registry);
    QualifiedPanel::Register(registry);
    EliminatePanel::Register(registry);
    RoundOverPanel::Register(registry);
    ReturnLobbyPanel::Register(registry);
    GameStatsPanel::Register(registry);
    PausePanel::Register(registry);
}

}  // namespace scramble
