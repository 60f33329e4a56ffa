#pragma once
// Records the game of a run into a replay file under <data dir>/replays/, keeping the last
// kKept there. It sits as the last engine system, so at each frame's start it sees the frame time,
// the keys as Input latched them and the sticks as the window, the touch controls or the autopilot
// left them; it is also the run's ReplayTape, so the presses and the answers from outside are noted
// in the frame they reached the game. It only looks: a recorded game plays as an unrecorded one.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "app/ReplayFile.h"
#include "platform/core/ReplayTape.h"
#include "platform/scene/Engine.h"

namespace scramble {

class GameWatcher;

class ReplayRecorder final : public EngineSystem, public ReplayTape {
public:
    /// Replays kept in the folder; older ones are removed when a new one starts.
    static constexpr int kKept = 20;

    /// Starts recording `engine`'s game (before its first frame) with `header` (build id, assets
    /// hash and start time are filled in here) into a new file under `folder`.
    static Expected<std::unique_ptr<ReplayRecorder>> Start(Engine& engine, ReplayHeader header,
                                                           const std::filesystem::path& assetsDir,
                                                           const std::filesystem::path& folder);
    ~ReplayRecorder() override;

    /// Writes the end record (the state hash now, the rounds' first frames) and closes the file.
    void Finish();
    const std::filesystem::path& File() const { return file; }
    uint64_t Bytes() const { return writer.Bytes(); }
    int64_t Frames() const { return frames; }
    /// The first frame of each round so far (its announcement), counted over the whole recording.
    const std::vector<int64_t>& RoundStarts() const { return roundStarts; }

    void BeginFrame() override;
    void EndFrame() override;

    bool IsPlaying() const override { return false; }
    void NoteAction(std::string_view action, std::string_view detail) override;
    void NoteAnswer(std::string_view channel, std::string_view answer) override;
    std::optional<std::string> TakeAnswer(std::string_view) override { return std::nullopt; }

private:
    ReplayRecorder(Engine& engine);
    int64_t FrameNow() const;

    Engine& engine;
    std::filesystem::path file;
    ReplayWriter writer;
    ReplayFrame frame;
    bool isInFrame = false, isFinished = false;
    int64_t frames = 0;
    std::map<int64_t, std::vector<ReplayEvent>> pending;
    std::ostream quiet{nullptr};
    std::unique_ptr<GameWatcher> watcher;
    std::vector<int64_t> roundStarts;
};

}  // namespace scramble
