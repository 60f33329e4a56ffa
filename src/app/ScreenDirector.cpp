/*
 * Brings the game to a named screen by running engine frames and pressing the same panels a player
 * would, or by calling game objects directly. Reach picks the method for a name; most of these
 * methods first reach an earlier screen, pass on its error, trigger the next step and wait for the
 * result. Frames are run in PlayUntil, which also applies the ad settings and clears cards.
 * `keepCards` turns that clearing off, and has to be set before the step that brings up a card to
 * be seen.
 */
#include "app/ScreenDirector.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "costumes/CostumeManager.h"
#include "costumes/CostumePanel.h"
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
#include "flow/panels/RoundOverPanel.h"
#include "platform/physics/Collider.h"
#include "platform/sdk/Sdk.h"
#include "player/EliminateObject.h"
#include "player/GoalObject.h"
#include "player/PlayerManager.h"
#include "services/AdManager.h"
#include "services/LanguagePanel.h"
#include "services/RateManager.h"

namespace scramble {

namespace {
// Reduces a name to lower-case letters and digits, so "Sky-Run 2" and "skyrun2" compare equal. The
// casts matter because isalnum and tolower are undefined for negative char values.
std::string Squeezed(std::string_view s) {
    std::string out;
    for (char c : s)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives the part after the last slash, so "a/b/Hill" becomes "Hill"; a path without a slash comes
// back whole.
std::string Leaf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True when the panel exists and is active; one that does not exist yet counts as not up, so this
// can be polled from the first frame.
template <class Panel>
bool Up() {
    Panel* p = Panel::Existing();
    return p && p->IsActive();
}

// Null when the engine has no Sdk system, which callers check before use.
OfflineAdNetwork* Ads(Engine& engine) {
    Sdk* sdk = engine.GetSystem<Sdk>();
    return sdk ? &sdk->OfflineAds() : nullptr;
}

OfflineReviewProvider* Review(Engine& engine) {
    Sdk* sdk = engine.GetSystem<Sdk>();
    return sdk ? &sdk->OfflineReview() : nullptr;
}

/// The avatar's own collider, which the course's volumes meet.
Collider* AvatarCollider() {
    // Gives null if the player manager, its character or the collider is absent.
    PlayerManager* player = PlayerManager::Existing();
    SceneObject* avatar = player ? player->characterObject.Get() : nullptr;
    return avatar ? avatar->GetComponent<Collider>() : nullptr;
}
}  // namespace

ScreenDirector::ScreenDirector(Engine& engine) : engine(engine) {}

// These names appear in the error for an unknown screen. Each needs its own branch in Reach, so a
// new screen is added in both places.
const std::vector<std::string>& ScreenDirector::ScreenNames() {
    static const std::vector<std::string> names{
        "menu",      "language",   "review",    "banner",       "settings", "store",     "price",
        "bought",    "rewarded",   "joining",   "interstitial", "announce", "countdown", "play",
        "qualified", "eliminated", "roundover", "lineup",       "champion", "stats",     "pause"};
    return names;
}

// Tests `done` before each frame, so a condition that already holds plays no frame. `limit` counts
// seconds of the engine's unscaled time from this call, not time on the wall clock.
bool ScreenDirector::PlayUntil(const std::function<bool()>& done, double limit) {
    if (!adsAtOnce) {
        // From the director's first frame on, every ad load lands at the next frame, and the
        // network's cap declines no interstitial, so that the card of any moment can be reached.
        if (OfflineAdNetwork* ads = Ads(engine)) {
            // Works on a copy and changes two fields, so the rest of the network's configuration
            // is kept.
            OfflineAdConfig config = ads->Config();
            config.loadLatencySeconds = 0;
            config.interstitialCapSeconds = 0;
            ads->SetConfig(config);
        }
        // Set even when there is no ad network, so the setup is tried once per director.
        adsAtOnce = true;
    }
    double end = engine.GetTime().unscaledTime + limit;
    while (!done()) {
        // Comes after the test of `done`, so a condition met by the last frame within the limit
        // still counts as success.
        if (engine.GetTime().unscaledTime >= end) return false;
        engine.Frame(kFrameTime);
        // Cards go before `afterFrame` runs, so that callback sees the state after they were
        // dismissed.
        if (!keepCards) DismissCards();
        if (afterFrame) afterFrame();
    }
    return true;
}

// Closes a presented ad and answers a shown review prompt with false. Either provider may be
// absent.
void ScreenDirector::DismissCards() {
    if (OfflineAdNetwork* ads = Ads(engine); ads && ads->IsPresenting()) ads->ClosePresented();
    if (OfflineReviewProvider* review = Review(engine); review && review->IsPromptShown())
        review->AnswerPrompt(false);
}

// The condition is never true, so PlayUntil runs out its limit; its false result is expected here
// and ignored. Zero seconds plays no frame.
void ScreenDirector::Play(double seconds) {
    PlayUntil([] { return false; }, seconds);
}

// Names are matched exactly, including case. An unknown one returns an error that lists the valid
// names, and no frame is played.
Expected<bool> ScreenDirector::Reach(std::string_view screen) {
    if (screen == "menu") return ReachMenu();
    if (screen == "store") return ReachStore();
    if (screen == "price") return ReachPrice();
    if (screen == "bought") return ReachBought();
    if (screen == "joining") return ReachJoining();
    if (screen == "announce") return ReachAnnounce();
    if (screen == "countdown") return ReachCountdown();
    if (screen == "play") return ReachPlay();
    if (screen == "lineup") return ReachLineup();
    if (screen == "champion") return ReachChampion();
    if (screen == "stats") return ReachStats();
    if (screen == "qualified") return ReachQualified();
    if (screen == "eliminated") return ReachEliminated();
    if (screen == "roundover") return ReachRoundOver();
    if (screen == "language") return ReachLanguage();
    if (screen == "review") return ReachReview();
    if (screen == "banner") return ReachBanner();
    if (screen == "interstitial") return ReachInterstitial();
    if (screen == "rewarded") return ReachRewarded();
    if (screen == "settings") {
        // The main menu's settings button opens the pause card under its own heading.
        if (auto r = ReachMenu(); !r) return r;
        PausePanel* pause = PausePanel::Instance();
        if (!pause) return Error{"the game has no settings screen"};
        pause->OpenSettings();
        // Runs a few frames so the opened card is updated before the caller looks at it.
        Play(0.2);
        return true;
    }
    if (screen == "pause") {
        // Pausing starts from a running stage, so this may first play the whole way from the menu.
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

// Puts one stage in place of every round's pool. The name is compared with the last part of each
// path, ignoring case and punctuation. Call it before the stage is drawn for the change to affect
// that draw.
Expected<bool> ScreenDirector::UseOnlyStage(std::string_view name) {
    StageManager* stages = StageManager::Instance();
    if (!stages) return Error{"the game has no stage manager"};
    // A set lists a stage once even when several rounds share it, and keeps the names in the error
    // sorted. It also holds copies of the paths, so `path` stays valid while the pools below are
    // overwritten.
    std::set<std::string> paths;
    for (const auto& [round, pool] : stages->stageDict)
        for (const TemplateRef& ref : pool) paths.insert(ref.path);
    std::string wanted = Squeezed(name), list;
    for (const std::string& path : paths) {
        list += (list.empty() ? "" : ", ") + Leaf(path);
        // The list is complete only when no stage matches, which is the one case that uses it.
        if (Squeezed(Leaf(path)) != wanted) continue;
        for (auto& [round, pool] : stages->stageDict) pool = {TemplateRef{path}};
        // Rounds that had no pool draw it too.
        for (int round = 1; round <= 3; ++round) stages->stageDict[round] = {TemplateRef{path}};
        return true;
    }
    return Error{"no stage '" + std::string(name) + "' in the catalogue (" + list + ")"};
}

Expected<bool> ScreenDirector::ReachMenu() {
    // Returns at once if the menu is already up; otherwise it allows five seconds of game time.
    if (!PlayUntil([] { return Up<MainMenuPanel>(); }, 5)) return Error{"the main menu never opened"};
    // The avatar's stand and pose settle.
    Play(1.0);
    return true;
}

Expected<bool> ScreenDirector::ReachStore() {
    if (auto r = ReachMenu(); !r) return r;
    // The menu's play button leads to the costume store, not straight into a game.
    MainMenuPanel::Instance()->OnPlay();
    if (!PlayUntil([] { return Up<CostumePanel>(); }, 2)) return Error{"the costume store never opened"};
    Play(0.6);
    return true;
}

Expected<bool> ScreenDirector::ReachPrice() {
    if (auto r = ReachStore(); !r) return r;
    // The store's arrows page on to the next costume still locked.
    CostumePanel* store = CostumePanel::Instance();
    // Bounds the paging to one press per costume, so the loop ends even when none is locked.
    size_t entries = CostumeManager::Instance()->costumeObjects.size();
    // The lock image tells whether the costume on show is locked. If the first one is, no arrow is
    // pressed.
    for (size_t n = 0; n < entries && !store->lockImageObject->ActiveSelf(); ++n) store->OnNext();
    if (!store->lockImageObject->ActiveSelf()) return Error{"every costume is unlocked already"};
    Play(0.3);
    return true;
}

Expected<bool> ScreenDirector::ReachBought() {
    if (auto r = ReachPrice(); !r) return r;
    // The cheapest locked costume is bought and the back key goes back to the menu.
    CostumePanel* store = CostumePanel::Instance();
    CostumeManager* costumes = CostumeManager::Instance();
    // Checked before buying, so a lack of money is reported with the costume's key. The costume
    // bought is the one ReachPrice stopped at.
    if (!PlayerManager::Instance()->IsEnough(costumes->GetCostumeCost(store->currentKey)))
        return Error{"the saved money does not pay for " + store->currentKey +
                     " (start from a --data-dir with more)"};
    store->OnBuy();
    Play(0.3);
    store->Close();
    Play(0.5);
    return true;
}

Expected<bool> ScreenDirector::ReachJoining() {
    if (auto r = ReachStore(); !r) return r;
    // The store's own play button starts the joining phase.
    CostumePanel::Instance()->OnPlay();
    if (!PlayUntil([] { return Up<JoiningPanel>(); }, 2)) return Error{"the joining screen never opened"};
    // The avatar has dropped in and the first contestants have joined.
    Play(3.0);
    return true;
}

Expected<bool> ScreenDirector::ReachAnnounce() {
    // Carries on from a joining screen that is already up; going through ReachJoining would start
    // again from the menu.
    if (!Up<JoiningPanel>())
        if (auto r = ReachJoining(); !r) return r;
    // The wait is long because the joining phase has to run its course first.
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

// Plays until a stage is under way, then `seconds` more. The extra time is added to wherever the
// stage stands, so a stage already running for 10 seconds is left at about 12 when `seconds` is 2.
Expected<bool> ScreenDirector::ReachStageMoment(double seconds) {
    // All of these must hold: the stage manager has started, a stage is set, the controls are up
    // and the count-down is gone. Without the last test, a stage still counting down could pass as
    // running.
    auto started = [] {
        StageManager* s = StageManager::Existing();
        return s && s->hasStarted && s->currentStageObject.Get() && Up<ControlPanel>() &&
               !Up<CountdownPanel>();
    };
    // A stage already running plays on from where it is.
    if (!started())
        if (auto r = ReachCountdown(); !r) return r;
    // Passes at once for a stage already running; after ReachCountdown it waits for the count-down
    // to go.
    if (!PlayUntil(started, 10)) return Error{"the stage never began"};
    Play(seconds);
    return true;
}

Expected<bool> ScreenDirector::ReachPlay() {
    return ReachStageMoment(4.0);
}

// Ends the round through RankManager, without waiting for contestants to move. In an elimination
// stage it puts others out and `withPlayer` has no effect; in a race `withPlayer` decides whether
// the player also finishes. Both a stage manager and a rank manager must exist.
void ScreenDirector::FillQuota(bool withPlayer) {
    RankManager* rank = RankManager::Instance();
    StageObject* stage = StageManager::Instance()->currentStageObject.Get();
    if (stage && stage->isElimination) {
        // The guard of 40 stops the loop if `isEndGame` is never set.
        for (int guard = 0; guard < 40 && !rank->isEndGame; ++guard) rank->InEliminate(false);
    } else {
        // The player goes in first, before the others can fill the qualifying places.
        if (withPlayer) rank->InGoal(true);
        // Also stops once the eliminated notice is up, since the quota is then decided against the
        // player.
        for (int guard = 0; guard < 40 && !rank->isEndGame && !Up<EliminatePanel>(); ++guard) {
            rank->InGoal(false);
            if (RankPanel* panel = RankPanel::Existing()) panel->RankUpdate();
        }
    }
}

// Takes one of two ways by the stage's kind: other contestants are put out until the notice shows,
// or the avatar is sent over the finish line.
Expected<bool> ScreenDirector::ReachQualified() {
    if (auto r = ReachStageMoment(2.0); !r) return r;
    StageObject* stage = StageManager::Instance()->currentStageObject.Get();
    if (!stage) return Error{"no stage is running"};
    if (stage->isElimination) {
        // Surviving the quota qualifies; the final round has no such notice.
        RankManager* rank = RankManager::Instance();
        // Checks for the notice before each elimination, so no more contestants go out than are
        // needed to bring it up.
        for (int guard = 0; guard < 40 && !rank->isEndGame && !Up<QualifiedPanel>(); ++guard) {
            rank->InEliminate(false);
            if (RankPanel* panel = RankPanel::Existing()) panel->EliminateUpdate();
        }
    } else {
        // The avatar crosses the finish line.
        GoalObject* goal = engine.GetScene().FindObjectOfType<GoalObject>();
        Collider* avatar = AvatarCollider();
        if (!goal || !avatar) return Error{"the course has no finish line the avatar can reach"};
        // Calls the finish line's own trigger handler with the avatar's collider, so the game
        // handles it as a crossing although the avatar has not moved there.
        goal->OnTriggerEnter(*avatar);
    }
    if (!PlayUntil([] { return Up<QualifiedPanel>(); }, 2)) return Error{"the qualified notice never showed"};
    Play(0.5);
    return true;
}

// Mirrors ReachQualified with the outcomes swapped: in an elimination stage the avatar itself goes
// out, while in a race the others take the places.
Expected<bool> ScreenDirector::ReachEliminated() {
    if (auto r = ReachStageMoment(2.0); !r) return r;
    StageObject* stage = StageManager::Instance()->currentStageObject.Get();
    if (!stage) return Error{"no stage is running"};
    if (stage->isElimination) {
        // The avatar drops into the course's elimination volume.
        EliminateObject* pit = engine.GetScene().FindObjectOfType<EliminateObject>();
        Collider* avatar = AvatarCollider();
        if (!pit || !avatar) return Error{"the course has no elimination volume the avatar can reach"};
        // As with the finish line, the handler is called directly and the avatar need not fall.
        pit->OnTriggerEnter(*avatar);
    } else {
        // The field fills the qualifying places before the avatar gets home.
        FillQuota(false);
    }
    if (!PlayUntil([] { return Up<EliminatePanel>(); }, 2))
        return Error{"the eliminated notice never showed"};
    Play(0.5);
    return true;
}

Expected<bool> ScreenDirector::ReachRoundOver() {
    if (auto r = ReachStageMoment(2.0); !r) return r;
    // FillQuota uses both managers without testing them, so this check has to come first.
    if (!StageManager::Instance()->currentStageObject.Get() || !RankManager::Instance())
        return Error{"no stage is running"};
    // With true, the player is counted home before the others in a race, so the round ends with
    // the player among the finishers.
    FillQuota(true);
    if (!PlayUntil([] { return Up<RoundOverPanel>(); }, 5)) return Error{"the round never ended"};
    Play(0.5);
    return true;
}

Expected<bool> ScreenDirector::ReachLineup() {
    if (auto r = ReachRoundOver(); !r) return r;
    // Looks the object up anew on each frame, since the stage manager or its ranking object may
    // not be there yet. ActiveInHierarchy also requires its parents to be active.
    auto lineUp = [] {
        StageManager* s = StageManager::Existing();
        RankingObject* r = s ? s->rankingObject.Get() : nullptr;
        return r && r->Object().ActiveInHierarchy();
    };
    if (!PlayUntil(lineUp, 15)) return Error{"the line-up never showed"};
    // Gives the line-up time to play before the caller looks at it.
    Play(2.5);
    return true;
}

Expected<bool> ScreenDirector::ReachLanguage() {
    if (auto r = ReachMenu(); !r) return r;
    // What the regional list's answer does for a listed region (shown while none is saved).
    LanguagePanel* panel = LanguagePanel::Instance();
    if (!panel) return Error{"the game has no regional panel"};
    panel->Open();
    // Open may leave the panel closed, so the wait is what tells whether it came up.
    if (!PlayUntil([] { return Up<LanguagePanel>(); }, 1))
        return Error{"a region is saved already: the panel stays closed"};
    Play(0.3);
    return true;
}

Expected<bool> ScreenDirector::ReachReview() {
    if (auto r = ReachMenu(); !r) return r;
    RateManager* rate = RateManager::Instance();
    OfflineReviewProvider* review = Review(engine);
    if (!rate || !review) return Error{"the game has no review prompt"};
    // Must come before ShowRate: DismissCards runs right after each frame and would answer the
    // prompt before the condition below could see it. It stays set afterwards, so the prompt
    // remains up in later frames.
    keepCards = true;
    rate->ShowRate();
    if (!PlayUntil([review] { return review->IsPromptShown(); }, 5))
        return Error{"the review prompt never showed"};
    Play(0.3);
    return true;
}

Expected<bool> ScreenDirector::ReachBanner() {
    // The main menu asks for the banner when it opens.
    if (auto r = ReachMenu(); !r) return r;
    OfflineAdNetwork* ads = Ads(engine);
    if (!ads) return Error{"the game has no ad network"};
    // The banner is not a presented card, so `keepCards` is not needed for it.
    if (!PlayUntil([ads] { return ads->IsBannerVisible(); }, 3)) return Error{"the banner never loaded"};
    return true;
}

// Waits for whatever ad the network presents; `screen` only words the error. Callers set
// `keepCards` and trigger the ad first, otherwise PlayUntil would close it after the frame that
// shows it.
Expected<bool> ScreenDirector::ReachOverlay(std::string_view screen) {
    OfflineAdNetwork* ads = Ads(engine);
    if (!ads) return Error{"the game has no ad network"};
    if (!PlayUntil([ads] { return ads->IsPresenting(); }, 3))
        return Error{"the " + std::string(screen) + " never showed"};
    // Part of the count-down has run.
    Play(1.5);
    return true;
}

Expected<bool> ScreenDirector::ReachInterstitial() {
    // The joining screen shows the interstitial loaded while the player was in the menu.
    if (auto r = ReachStore(); !r) return r;
    // Set after ReachStore, so cards that come up on the way there are still dismissed, but before
    // the press that leads to the ad.
    keepCards = true;
    CostumePanel::Instance()->OnPlay();
    if (!PlayUntil([] { return Up<JoiningPanel>(); }, 2)) return Error{"the joining screen never opened"};
    return ReachOverlay("interstitial");
}

Expected<bool> ScreenDirector::ReachRewarded() {
    // The store's buy button on a costume the player cannot afford.
    if (auto r = ReachStore(); !r) return r;
    keepCards = true;
    // Asks for the video directly, so the player's money and the costume on show do not matter.
    AdManager::Instance()->OnRewardShow();
    return ReachOverlay("rewarded video");
}

Expected<bool> ScreenDirector::ReachChampion() {
    if (auto r = ReachMenu(); !r) return r;
    // The title sequence as the final's round-over panel runs it, with the menu put away first.
    MainMenuPanel::Instance()->Close();
    // Starts the title sequence directly, so no round has to be played or won.
    PlayerManager::Instance()->Champion();
    // The crown has come down onto the champion's head.
    Play(1.3);
    return true;
}

Expected<bool> ScreenDirector::ReachStats() {
    if (auto r = ReachChampion(); !r) return r;
    // The title sequence begun by ReachChampion goes on to open this panel, so waiting is enough
    // and nothing is pressed.
    if (!PlayUntil([] { return Up<GameStatsPanel>(); }, 6))
        return Error{"the statistics screen never opened"};
    Play(0.8);
    return true;
}

}  // namespace scramble
