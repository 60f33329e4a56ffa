#pragma once
// What a replay keeps besides the player's sticks and keys: presses that reach the game outside the
// frame (a panel's button, an ad card's close), and what the game hears from outside during play (the
// country list's answer, ad loads landing). The game's modules talk to the tape of the current run,
// if any; while it records they note what happened, and while it plays back the answers come from it
// at the frames they came in the recording, so that a playback never waits on the network or a clock.
#include <optional>
#include <string>
#include <string_view>

namespace scramble {

class ReplayTape {
public:
    virtual ~ReplayTape() = default;

    /// The tape of this run, or nullptr when the run neither records nor plays back.
    static ReplayTape* Current();
    static void SetCurrent(ReplayTape* tape);

    /// Playing back: the answers below come from the tape, and nothing is asked of the outside.
    virtual bool IsPlaying() const = 0;
    /// Recording: the player did `action` (with `detail`, e.g. a button's path) between two frames.
    virtual void NoteAction(std::string_view action, std::string_view detail) = 0;
    /// Recording: an answer on `channel` arrived in the frame now running (or about to run).
    virtual void NoteAnswer(std::string_view channel, std::string_view answer) = 0;
    /// Playing back: the next answer on `channel` when it had arrived by this frame in the recording.
    virtual std::optional<std::string> TakeAnswer(std::string_view channel) = 0;
};

}  // namespace scramble
