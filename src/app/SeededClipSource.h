#pragma once
// A clip of the seeded game: the very game `--headless` plays with the same seed and options (its
// fixed frame time, its player at the screens and its autopilot), so that a clip shows what the
// headless summary reports and ends on the same state hash. Or, given a replay, the recorded game
// as `--replay FILE --headless` plays it back, ending on the recording's state hash.
//
// Rounds are numbered as whoever asks for the clip counts them: the seeded game's by its first
// game's round counter (1 to 3, what --stage --round takes); a replay's over the whole recording,
// which may hold several games, as ReplayPlayer::SeekRound, the viewer's round keys and WATCH AGAIN
// count them.
#include <memory>
#include <sstream>

#include "app/ClipSource.h"
#include "app/GameApp.h"
#include "app/HeadlessRunner.h"

namespace scramble {

class ReplayPlayer;

class SeededClipSource : public ClipSource {
public:
    /// `app` must be booted.
    explicit SeededClipSource(GameApp& app);

    /// Plays `player`'s recorded game instead, the clip being of its `round`-th round (0: the first).
    /// Before Start; `player` must outlive this and its game must not be started.
    void PlayBack(ReplayPlayer& player, int round);

    int Start() override;
    bool Advance() override;
    Engine& GetEngine() override { return app.GetEngine(); }
    std::string Describe() const override;
    int RoundNumber(const RoundRecord& round, int played) const override;
    int ClipRound() const override;

private:
    GameApp& app;
    /// The runner's screen-by-screen lines are not for the terminal, which shows the progress bar.
    std::ostringstream quiet;
    HeadlessRunner runner;
    ReplayPlayer* replay = nullptr;
    int replayRound = 0;
};

}  // namespace scramble
