#pragma once
// Plays the game forward to a chosen screen, the way a player would get there: the menu's and the
// store's buttons, the joining screen filling up, the announcement and the count-down running their
// course. Screenshots use it, so each picture is a moment of an ordinary seeded game. It steps the
// engine at the headless runner's fixed frame time and draws nothing itself.
//
// The line-up needs a round to end; rather than waiting for the bots, the director reports the
// player home and enough arrivals (or, on an elimination stage, enough drop-outs) to the rank
// manager, exactly as the course's goal and elimination volumes would.
//
// The offline ad network loads at once while the director plays (a wall-clock load would make the
// picture depend on the machine's speed) and caps no interstitial; an ad card or review prompt that
// comes up on the way is closed or answered "not now" at once, as a player would, unless it is the
// screen asked for.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Engine.h"
#include "platform/scene/Expected.h"

namespace scramble {

class ScreenDirector {
public:
    explicit ScreenDirector(Engine& engine);

    /// The screens that can be reached, in the order a game passes them (pause last).
    static const std::vector<std::string>& ScreenNames();

    /// Plays on until `screen` is up and has settled; an error for an unknown name, or when the
    /// game never gets there.
    Expected<bool> Reach(std::string_view screen);
    /// Every round draws only this stage from now on. `name` is a stage's name (one of the
    /// minigame names of Constants) or its template's, in any case and spacing.
    Expected<bool> UseOnlyStage(std::string_view name);
    /// Plays into the stage until `seconds` after the count-down released the contestants.
    Expected<bool> ReachStageMoment(double seconds);

    /// Called after every frame the director plays (a window keeps drawing while it waits).
    std::function<void()> afterFrame;
    /// Frame time of the played frames.
    static constexpr float kFrameTime = 1.0f / 60.0f;

private:
    /// Plays frames until `done` holds (then true) or `limit` seconds of game time pass (false).
    bool PlayUntil(const std::function<bool()>& done, double limit);
    void Play(double seconds);
    Expected<bool> ReachMenu();
    Expected<bool> ReachStore();
    /// The store paged on to the next locked costume, its price line up.
    Expected<bool> ReachPrice();
    /// The main menu after buying that costume and going back.
    Expected<bool> ReachBought();
    Expected<bool> ReachJoining();
    Expected<bool> ReachAnnounce();
    Expected<bool> ReachCountdown();
    Expected<bool> ReachPlay();
    Expected<bool> ReachLineup();
    Expected<bool> ReachChampion();
    Expected<bool> ReachStats();
    Expected<bool> ReachQualified();
    Expected<bool> ReachEliminated();
    Expected<bool> ReachRoundOver();
    Expected<bool> ReachLanguage();
    Expected<bool> ReachReview();
    Expected<bool> ReachBanner();
    Expected<bool> ReachInterstitial();
    Expected<bool> ReachRewarded();
    Expected<bool> ReachOverlay(std::string_view screen);
    /// Reports every bot home (a race) or out (an elimination stage) until the round is decided.
    void FillQuota(bool withPlayer);
    /// Closes an ad card and dismisses a review prompt that are not the screen asked for.
    void DismissCards();

    Engine& engine;
    /// While set, ad cards and review prompts are left up.
    bool keepCards = false;
    bool adsAtOnce = false;
};

}  // namespace scramble
