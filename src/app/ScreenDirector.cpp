#include "app/ScreenDirector.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "costumes/CostumePanel.h"
#include "flow/RankManager.h"
#include "flow/RankingObject.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/CountdownPanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/PausePanel.h"
#include "player/PlayerManager.h"

namespace scramble {

namespace {
std::string Squeezed(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c))) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string Leaf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <class Panel>
bool Up() {
    Panel* p = Panel::Existing();
    return p && p->IsActive();
}
}  // namespace

const std::vector<std::string>& ScreenDirector::ScreenNames() {
    static const std::vector<std::string> names{"menu",  "store",  "joining", "announce", "countdown",
                                                "play",  "lineup", "champion", "stats",   "pause"};
    return names;
}

bool ScreenDirector::PlayUntil(const std::function<bool()>& done, double limit) {
    double end = engine.GetTime().unscaledTime + limit;
    while (!done()) {
        if (engine.GetTime().unscaledTime >= end) return false;
        engine.Frame(kFrameTime);
        if (afterFrame) afterFrame();
    }
    return true;
}

void ScreenDirector::Play(double seconds) {
    PlayUntil([] { return false; }, seconds);
}

Expected<bool> ScreenDirector::Reach(std::string_view screen) {
    if (screen == "menu") return ReachMenu();
    if (screen == "store") return ReachStore();
    if (screen == "joining") return ReachJoining();
    if (screen == "announce") return ReachAnnounce();
    if (screen == "countdown") return ReachCountdown();
    if (screen == "play") return ReachPlay();
    if (screen == "lineup") return ReachLineup();
    if (screen == "champion") return ReachChampion();
    if (screen == "stats") return ReachStats();
    if (screen == "pause") {
        if (auto r = ReachPlay(); !r) return r;
        PausePanel* pause = PausePanel::Instance();
        if (!pause) return Error{"the game has no pause screen"};
        pause->Open();
        Play(0.2);
        return true;
    }
    std::string list;
    for (const auto& n : ScreenNames()) list += (list.empty() ? "" : ", ") + n;
    return Error{"--screen takes one of " + list + ", not '" + std::string(screen) + "'"};
}

Expected<bool> ScreenDirector::UseOnlyStage(std::string_view name) {
    StageManager* stages = StageManager::Instance();
    if (!stages) return Error{"the game has no stage manager"};
    std::set<std::string> paths;
    for (const auto& [round, pool] : stages->stageDict)
        for (const TemplateRef& ref : pool) paths.insert(ref.path);
    std::string wanted = Squeezed(name), list;
    for (const std::string& path : paths) {
        list += (list.empty() ? "" : ", ") + Leaf(path);
        if (Squeezed(Leaf(path)) != wanted) continue;
        for (auto& [round, pool] : stages->stageDict) pool = {TemplateRef{path}};
        // Rounds that had no pool draw it too.
        for (int round = 1; round <= 3; ++round) stages->stageDict[round] = {TemplateRef{path}};
        return true;
    }
    return Error{"no stage '" + std::string(name) + "' in the catalogue (" + list + ")"};
}

Expected<bool> ScreenDirector::ReachMenu() {
    if (!PlayUntil([] { return Up<MainMenuPanel>(); }, 5)) return Error{"the main menu never opened"};
    // The avatar's stand and pose settle.
    Play(1.0);
    return true;
}

Expected<bool> ScreenDirector::ReachStore() {
    if (auto r = ReachMenu(); !r) return r;
    MainMenuPanel::Instance()->OnPlay();
    if (!PlayUntil([] { return Up<CostumePanel>(); }, 2)) return Error{"the costume store never opened"};
    Play(0.6);
    return true;
}

Expected<bool> ScreenDirector::ReachJoining() {
    if (auto r = ReachStore(); !r) return r;
    CostumePanel::Instance()->OnPlay();
    if (!PlayUntil([] { return Up<JoiningPanel>(); }, 2)) return Error{"the joining screen never opened"};
    // The avatar has dropped in and the first contestants have joined.
    Play(3.0);
    return true;
}

Expected<bool> ScreenDirector::ReachAnnounce() {
    if (!Up<JoiningPanel>())
        if (auto r = ReachJoining(); !r) return r;
    if (!PlayUntil([] { return Up<LevelSelectPanel>(); }, 40)) return Error{"the stage was never announced"};
    Play(1.5);
    return true;
}

Expected<bool> ScreenDirector::ReachCountdown() {
    if (auto r = ReachAnnounce(); !r) return r;
    if (!PlayUntil([] { return Up<CountdownPanel>(); }, 10)) return Error{"the count-down never started"};
    Play(0.4);
    return true;
}

Expected<bool> ScreenDirector::ReachStageMoment(double seconds) {
    auto started = [] {
        StageManager* s = StageManager::Existing();
        return s && s->hasStarted && s->currentStageObject.Get() && Up<ControlPanel>() && !Up<CountdownPanel>();
    };
    // A stage already running plays on from where it is.
    if (!started())
        if (auto r = ReachCountdown(); !r) return r;
    if (!PlayUntil(started, 10)) return Error{"the stage never began"};
    Play(seconds);
    return true;
}

Expected<bool> ScreenDirector::ReachPlay() { return ReachStageMoment(4.0); }

Expected<bool> ScreenDirector::ReachLineup() {
    if (auto r = ReachStageMoment(2.0); !r) return r;
    RankManager* rank = RankManager::Instance();
    StageManager* stages = StageManager::Instance();
    StageObject* stage = stages->currentStageObject.Get();
    if (!rank || !stage) return Error{"no stage is running"};
    if (stage->isElimination) {
        for (int guard = 0; guard < 40 && !rank->isEndGame; ++guard) rank->InEliminate(false);
    } else {
        rank->InGoal(true);
        for (int guard = 0; guard < 40 && !rank->isEndGame; ++guard) rank->InGoal(false);
    }
    auto lineUp = [] {
        StageManager* s = StageManager::Existing();
        RankingObject* r = s ? s->rankingObject.Get() : nullptr;
        return r && r->Object().ActiveInHierarchy();
    };
    if (!PlayUntil(lineUp, 15)) return Error{"the line-up never showed"};
    Play(2.5);
    return true;
}

Expected<bool> ScreenDirector::ReachChampion() {
    if (auto r = ReachMenu(); !r) return r;
    // The title sequence as the final's round-over panel runs it, with the menu put away first.
    MainMenuPanel::Instance()->Close();
    PlayerManager::Instance()->Champion();
    // The crown has come down onto the champion's head.
    Play(1.3);
    return true;
}

Expected<bool> ScreenDirector::ReachStats() {
    if (auto r = ReachChampion(); !r) return r;
    if (!PlayUntil([] { return Up<GameStatsPanel>(); }, 6)) return Error{"the statistics screen never opened"};
    Play(0.8);
    return true;
}

}  // namespace scramble
