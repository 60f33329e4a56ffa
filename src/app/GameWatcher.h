#pragma once
// Follows a game from the outside, frame by frame, the way a spectator reads the screen: which panel
// shows, the round's counters, the player's flags and figures. It prints every screen and round as it
// happens, fills the records of the report, and tells the runner where the game stands.
//
// It only looks: managers and panels are taken with Existing(), never created, so that watching does
// not change the order in which the game brings them into being.
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/GameReport.h"

namespace scramble {

class Engine;
class PreferenceStore;
class SceneObject;

class GameWatcher {
public:
    /// What shows, as far as the runner cares.
    enum class Screen {
        Starting,
        Menu,
        Store,
        Joining,
        Announcement,
        Countdown,
        Playing,
        RoundOver,
        LineUp,
        Lobby,
        Champion,
        Statistics
    };

    /// Lines go to `out`; records also to `report` when one is given. `store` is read for the figures
    /// "as saved".
    GameWatcher(std::ostream& out, GameReport* report, const PreferenceStore* store);

    /// Whether only the screens are followed: a watcher that no one reads figures from (the replay
    /// recorder's, which notes where rounds start) leaves out the camera's and the lost contestants'
    /// counts, the costly part of a frame's watching (it asks the physics world).
    bool isFollowingScreensOnly = false;

    /// After each frame.
    void Observe(Engine& engine);
    /// The summary that ends a run.
    void PrintSummary(Engine& engine, double wallSeconds);

    Screen CurrentScreen() const { return screen; }
    static const char* ScreenName(Screen screen);
    /// Game time at which the current screen (or round phase) began.
    double ScreenSince() const { return screenSince; }
    /// The round being played or just over, until its record is written; nullptr otherwise.
    const RoundRecord* CurrentRound() const { return round ? &*round : nullptr; }
    /// Game time at which the current round's count-down ended (its clock's zero).
    double RoundStartTime() const { return roundStartTime; }
    int GamesStarted() const { return gamesStarted; }
    int GamesFinished() const { return int(games.size()); }
    const std::vector<RoundRecord>& Rounds() const { return rounds; }
    const std::vector<GameRecord>& Games() const { return games; }

private:
    struct Seen {
        bool menu = false, store = false, joining = false, announce = false, countdown = false;
        bool started = false, endGame = false, roundOver = false, lineUp = false, lobby = false;
        bool stats = false, champion = false, playerQualified = false, playerEliminated = false;
        int qualified = 0, eliminated = 0;
        bool isWaiting = false;
        float waitTimer = 0;
    };

    void Enter(Screen next, double now);
    /// Notes every contestant below the course's catch depth (see RoundRecord::lost).
    void WatchForLost();
    /// Counts the frame in the round's camera figures while the stage camera follows the avatar.
    void WatchTheView();
    void Print(double now, const std::string& text);
    void FinishRound(double now);
    int Money() const;
    int Wins() const;

    std::ostream& out;
    GameReport* report;
    const PreferenceStore* store;

    Seen seen;
    Screen screen = Screen::Starting;
    double screenSince = 0;
    int gamesStarted = 0;

    // The round being played, until its awards are known.
    std::optional<RoundRecord> round;
    double roundStartTime = 0;
    // Below this height nothing of the course can catch a contestant any more.
    float lostDepth = 0;
    std::set<const SceneObject*> lost;
    int moneyAtRoundStart = 0, experienceAtRoundStart = 0;
    int gameMoneyAwarded = 0;

    std::vector<RoundRecord> rounds;
    std::vector<GameRecord> games;
};

}  // namespace scramble
