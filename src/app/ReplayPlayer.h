#pragma once
// Plays a recorded game (ReplayFile) back into a booted app, frame by frame, with the recorded frame
// times: before each frame the presses that reached the game then, at the frame's start the sticks
// and keys as the game saw them, during it the answers from outside as they came (the player is the
// run's ReplayTape, so nothing asks the network or waits on a clock). A game recorded in the window
// also gets the window's rules (WindowedRules) around each frame, wherever it is played back.
//
// This is the source of a game's frames for every way of watching a replay: the headless
// re-simulation, the window, and a clip. To use it:
//
//   auto replay = ReplayPlayer::Load(file, assetsDir);          // refused: message, exit status 2
//   auto options = ReplayPlayer::OptionsFor(replay.Value(), base, dataDir);
//   GameApp app(options.Value()); app.Boot();
//   ReplayPlayer player(app, replay.Value()); player.Start();  // starts the game scene
//   player.SeekRound(2);                                       // plays forward, nothing drawn
//   while (player.Step()) { draw... }                          // one recorded frame per call
//
// Seeking goes forward only (a game cannot be wound back); to go back, make a fresh app and player.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ReplayFile.h"
#include "platform/core/ReplayTape.h"
#include "platform/scene/Expected.h"

namespace scramble {

class Engine;
class GameApp;
class GameWatcher;
class WindowedRules;

class ReplayPlayer final : public ReplayTape {
public:
    /// Reads `file` and checks that this build plays it exactly as it was recorded: refused, with a
    /// message that says why, when it is no replay or damaged, or was recorded by another build
    /// (BuildInfo::Version) or with other assets (AssetsHash of `assetsDir`).
    static Expected<Replay> Load(const std::filesystem::path& file, const std::filesystem::path& assetsDir);
    /// The options to boot an app with for playing `replay` back: those of `base` (assets, window
    /// size, the front end) with the recorded seed and start-up settings, nothing recorded again, and
    /// `dataDir` (created) holding the saved data the recorded game began with.
    static Expected<AppOptions> OptionsFor(const Replay& replay, AppOptions base,
                                           const std::filesystem::path& dataDir);

    /// `app` is booted with OptionsFor(`replay`) and its game not yet started.
    ReplayPlayer(GameApp& app, Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Starts the game scene; an error is content that cannot be loaded.
    Expected<bool> Start();

    const Replay& GetReplay() const { return replay; }
    Engine& GetEngine();
    /// Frames recorded, and the index of the one Step plays next.
    int64_t FrameCount() const { return int64_t(replay.frames.size()); }
    int64_t NextFrame() const { return next; }
    bool AtEnd() const { return next >= FrameCount(); }
    /// The recorded frame time of the next frame (0 at the end).
    float NextFrameTime() const;

    /// Recorded time played so far and in all, seconds (the frame times summed).
    double PlayedSeconds() const { return playedSeconds; }
    double TotalSeconds() const { return totalSeconds; }

    /// Plays the next recorded frame; false at the end (nothing is played then).
    bool Step();
    /// Plays forward, nothing drawn, to the first frame of the `round`-th round played (counted over
    /// the whole recording, from 1), where its announcement shows; false when the recording ends first.
    bool SeekRound(int round);
    /// Plays forward to frame `frame` (or the end).
    void SeekFrame(int64_t frame);
    /// The round (counted as SeekRound counts) last announced; 0 before the first.
    int Round() const { return round; }
    /// The first frame of each round played back so far.
    const std::vector<int64_t>& RoundStarts() const { return roundStarts; }

    // ReplayTape
    bool IsPlaying() const override { return true; }
    void NoteAction(std::string_view, std::string_view) override {}
    void NoteAnswer(std::string_view, std::string_view) override {}
    std::optional<std::string> TakeAnswer(std::string_view channel) override;

private:
    class FrameHook;
    void Act(const ReplayEvent& action);

    GameApp& app;
    Replay replay;
    int64_t next = 0;
    double playedSeconds = 0, totalSeconds = 0;
    int round = 0;
    std::vector<int64_t> roundStarts;
    FrameHook* hook = nullptr;
    std::unique_ptr<WindowedRules> rules;
    std::unique_ptr<GameWatcher> watcher;
    /// Answers by channel, with the frame each came in, in order.
    std::map<std::string, std::deque<std::pair<int64_t, std::string>>, std::less<>> answers;
};

}  // namespace scramble
