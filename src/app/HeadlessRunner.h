#pragma once
// Plays the game without a window at a fixed frame time, so that a run is a pure function of its seed
// and inputs. A player is simulated at the screens: it presses play on the main menu and in the
// costume store, leaves the round to the autopilot (or to nobody, with --player idle), and presses
// continue on the statistics screen until the requested games are played. Every screen and round is
// printed as it happens; a summary ends the run.
//
// With a replay (--replay FILE) it re-simulates the recorded game instead, frame by frame.
//
// With --stage (and --round) it plays that one stage as that round, with the field the round has,
// and stops when the round's outcome and awards are known.
#include <chrono>
#include <iostream>
#include <memory>

#include "app/GameApp.h"
#include "app/GameReport.h"
#include "app/GameWatcher.h"

namespace scramble {

class Autopilot;
class ReplayPlayer;
struct StageEntry;

class HeadlessRunner {
public:
    /// Exit statuses besides 0 (a normal end), 2 (bad arguments) and 3 (content that cannot be loaded).
    static constexpr int kStalled = 4;
    /// A replay played back to its end in another state than the recorded game's.
    static constexpr int kReplayDiffers = 5;
    static constexpr float kFrameTime = 1.0f / 60.0f;
    /// Game time a round may last before the run counts as stalled: no stage is meant to take this
    /// long, so a round still open then cannot end by itself.
    static constexpr double kRoundLimitSeconds = 600;
    /// Game time any other screen may last (the statistics screen of the last game ends the run).
    static constexpr double kScreenLimitSeconds = 120;

    /// Prints to `out`; `app` must be booted.
    explicit HeadlessRunner(GameApp& app, std::ostream& out = std::cout);
    ~HeadlessRunner();

    /// Runs until the requested games are over, the trial round is over, or --seconds of game time
    /// have passed; returns the exit status.
    int Run();

    /// Plays `player`'s recorded game instead of a new one: the recorded frames and presses replace
    /// the simulated player, and the run ends with the recording, its state hash compared with the
    /// recorded one. Before Run; `player` must outlive it and its game must not be started.
    void PlayBack(ReplayPlayer& player) { replay = &player; }

    // Run in steps, for whoever drives the game frame by frame (clip export renders between them).
    /// Starts the game; an exit status other than 0 means it could not start.
    int Begin();
    /// Plays one frame; false once the run is over (the frame is then not played).
    bool Advance();
    /// Prints the summary; the exit status of the run.
    int End();

    /// Game time a round may last here before the run counts as stalled (tests shorten it).
    double roundLimitSeconds = kRoundLimitSeconds;

    /// What was watched; valid after Run.
    const GameWatcher& Watcher() const { return *watcher; }

private:
    /// Presses what a player would press on the screen that shows; false once the run is complete.
    bool PlayScreens(double now);
    /// After a playback: whether it ended as the recorded game did (printed); the exit status.
    int CompareWithRecording();
    /// Skips the menus and the joining screen and announces the trial stage as its round.
    void SetUpTrial(const StageEntry& entry, const StageCatalogue& catalogue);

    GameApp& app;
    std::ostream& out;
    GameReport report;
    std::unique_ptr<GameWatcher> watcher;
    std::unique_ptr<Autopilot> autopilot;
    ReplayPlayer* replay = nullptr;
    /// The screen (by the time it began) on which the player last pressed something.
    double pressedOnScreenSince = -1;
    bool isTrial = false;
    bool isTrialSetUp = false;
    std::optional<StageCatalogue> catalogue;
    const StageEntry* trialStage = nullptr;
    std::chrono::steady_clock::time_point wallStart;
    int status = 0;
};

}  // namespace scramble
