#pragma once
// The mixer's channels in software, for a mix that goes into a buffer instead of to a device (clip
// export renders the game's sound along with its frames, faster or slower than real time). It keeps
// SDL_mixer's channel rules, so that AudioMixer decides the same way with either: playing a channel
// replaces what it played and lets a paused channel go; a paused channel still counts as playing;
// pausing all pauses only the channels that play; a volume is 0..kMaxVolume and scales linearly.
//
// Clips are mono at their own rate; the output is interleaved stereo float at the output rate,
// resampled by linear interpolation, summed and clipped to -1..1 as SDL adds its channels.
#include <vector>

#include "platform/audio/ClipSynth.h"

namespace scramble {

class SampleMixer {
public:
    /// SDL_mixer's full volume.
    static constexpr int kMaxVolume = 128;

    /// `channels` channels at `outputRate` samples per second. [Limit: outputRate > 0]
    SampleMixer(int outputRate, int channels);

    /// Plays `clip` on `channel` from its start, forever with `loop`. The clip must outlive its
    /// playing.
    void Play(int channel, const SynthClip& clip, bool loop);
    void Halt(int channel);
    bool IsPlaying(int channel) const;
    /// Pauses (or resumes) every playing channel.
    void SetAllPaused(bool paused);
    bool IsPaused(int channel) const;
    /// [Limit: 0..kMaxVolume; clamped]
    void SetVolume(int channel, int volume);
    int Volume(int channel) const;

    /// Mixes the next `frames` stereo sample frames into `out` (overwritten) and moves every playing
    /// channel on by as much.
    void Mix(float* out, int frames);

    int OutputRate() const { return outputRate; }

private:
    struct Channel {
        const SynthClip* clip = nullptr;
        /// Where the next output sample reads, in the clip's samples.
        double position = 0;
        bool loop = false, paused = false;
        int volume = kMaxVolume;
    };
    int outputRate;
    std::vector<Channel> channels;
};

}  // namespace scramble
