#pragma once
// Sound as state: which clip the music channel plays, and the one-shot effects started this run.
// The windowed front end plays it through SDL_mixer; headless runs and tests read the same state.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"

namespace scramble {

/// A sound clip by id ("goal", "main"...); its length is known without an audio device.
struct AudioClipRef {
    std::string id;
    bool IsSet() const { return !id.empty(); }
    /// Length in seconds of the clip, 0 for an unknown id.
    float Length() const;
    bool operator==(const AudioClipRef& o) const { return id == o.id; }
};

template <>
struct FieldCodec<AudioClipRef> {
    static bool Decode(const Json& j, DecodeContext& ctx, AudioClipRef& out);
};

class AudioSource : public Component {
public:
    struct OneShot {
        std::string clip;
        float volume;
        double startedAt;
    };

    AudioClipRef clip;
    bool loop = false;
    float volume = 1;

    /// Plays `clip` from its beginning on the music channel, replacing whatever played.
    void Play();
    void Stop();
    /// Plays a clip once over the music at a volume factor. Several may overlap.
    void PlayOneShot(const AudioClipRef& c, float volumeScale);

    bool IsPlaying() const { return playing; }
    /// Bumped by every Play, so the mixer can tell a restart of the same clip.
    int PlayCount() const { return playCount; }
    /// The latest one-shots, oldest first (older ones are dropped once there are many).
    const std::vector<OneShot>& OneShots() const { return oneShots; }
    /// One-shots started since the source was made, dropped ones included: the mixer tells new
    /// ones by it.
    int OneShotTotal() const { return oneShotTotal; }

private:
    bool playing = false;
    int playCount = 0;
    int oneShotTotal = 0;
    std::vector<OneShot> oneShots;
};

/// The clip ids the game knows, with their lengths; the synthesiser makes their sound.
struct ClipInfo {
    const char* id;
    float seconds;
    bool music;
};
const std::vector<ClipInfo>& KnownClips();

void RegisterAudioComponents(class ComponentRegistry& registry);

}  // namespace scramble
