#pragma once
// Clip export: plays a game from a ClipSource, fast-forwards (simulating, drawing nothing) to the
// asked moment of the asked round, then renders the span off-screen at the clip's size and frame
// rate, mixes the game's music and effects off-line along with it, and encodes both to a file.
//
// Rendering never steers the game: the source plays the same frames it would play unwatched, and
// the clip samples them, frame k being the first game frame at or after k / fps into the span. The
// sound is mixed for exactly the game time that passed, frame by frame, so that picture and sound
// keep step whatever the source's frame times. A followed contestant is watched through a view of
// its own; the game's camera, which the player's controls are relative to, stays where it is.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ClipSource.h"
#include "app/GameApp.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"

namespace scramble {

class ClipEncoder;
class SceneObject;
class WindowedRunner;

class ClipRecorder {
public:
    /// Samples per second of the clip's sound.
    static constexpr int kSampleRate = 44100;

    /// `app` must be booted and its options ask for a clip.
    ClipRecorder(GameApp& app, ClipSource& source);
    ~ClipRecorder();
    ClipRecorder(const ClipRecorder&) = delete;
    ClipRecorder& operator=(const ClipRecorder&) = delete;

    /// Writes the clip; the exit status (2 when the span asked for is not in the game, 4 when
    /// nothing could be rendered or written).
    int Run();

private:
    /// Mixes the sound up to game time `now`; into the clip while it records.
    bool MixUpTo(double now);
    /// Moves the followed view on by `dt` seconds.
    void Follow(float dt);
    /// Starts the clip at the current frame.
    bool BeginRecording(double now);

    GameApp& app;
    ClipSource& source;
    std::unique_ptr<WindowedRunner> window;
    std::unique_ptr<ClipEncoder> encoder;
    std::string error;

    // The span, in clip frames and sound samples.
    int64_t totalFrames = 0, totalSamples = 0;
    // Live state.
    bool isRecording = false;
    double startTime = 0;
    int64_t framesWritten = 0;
    int64_t samplesMixed = 0, startSample = 0;
    std::vector<float> mixBuffer;
    // The followed view: where it is and the heading it looks along, eased after the contestant.
    Ref<SceneObject> followed;
    bool hasFollowView = false, hasWarnedFollow = false;
    Vec3 followPosition{}, followHeading{0, 0, 1};
};

}  // namespace scramble
