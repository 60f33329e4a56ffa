#include "platform/audio/AudioSource.h"

#include "platform/scene/FieldRules.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"

namespace scramble {

const std::vector<ClipInfo>& KnownClips() {
    // Lengths are part of the game's timing (a respawn waits half the respawn clip), so they are
    // fixed here and the synthesiser renders exactly these lengths.
    static const std::vector<ClipInfo> clips = {
        {"goal", 1.6f, false}, {"eliminated", 1.4f, false}, {"fall", 0.7f, false}, {"respawn", 0.8f, false},
        {"main", 16.0f, true}, {"join", 12.0f, true},       {"play", 16.0f, true},
    };
    return clips;
}

float AudioClipRef::Length() const {
    for (const auto& c : KnownClips())
        if (id == c.id) return c.seconds;
    return 0;
}

bool FieldCodec<AudioClipRef>::Decode(const Json& j, DecodeContext& ctx, AudioClipRef& out) {
    if (!j.is_string()) return ctx.error = std::string("expected a clip id, got ") + JsonTypeName(j), false;
    std::string id = j.get<std::string>();
    for (const auto& c : KnownClips())
        if (id == c.id) return out.id = id, true;
    std::string all;
    for (const auto& c : KnownClips()) {
        if (!all.empty()) all += ", ";
        all += c.id;
    }
    return ctx.error = "'" + id + "' is not a clip (" + all + ")", false;
}

void AudioSource::Play() {
    playing = clip.IsSet();
    ++playCount;
}

void AudioSource::Stop() {
    playing = false;
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    // Keep the record short: the mixer only needs the latest, tests the last few.
    if (oneShots.size() > 64) oneShots.erase(oneShots.begin(), oneShots.begin() + 32);
    oneShots.push_back({c.id, volumeScale, GetEngine().GetTime().time});
    ++oneShotTotal;
}

void RegisterAudioComponents(ComponentRegistry& r) {
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume, Rules::Between(0, 1));
}

}  // namespace scramble
