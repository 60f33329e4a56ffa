#pragma once
// The game's seven clips, synthesised in code at start-up: there are no recorded sounds. Each clip
// is rendered at exactly the length KnownClips gives it (the game's timing depends on those lengths)
// as 22,050 Hz mono 16-bit samples, about 2.5 MB for all seven, in a few tens of milliseconds.
//
// The three tunes are written as note patterns over a chord progression, played by a small band of
// synthesised instruments (a bell lead, a plucked chord, a round bass, kick, snare and hats). Every
// note is mixed into its tune modulo the tune's length, so a note that rings past the end sounds at
// the beginning: the loop has no seam. The four effects are single gestures (a fanfare, a sad
// trombone, a slide whistle, a sparkle) that fade to silence before their end.
#include <cstdint>
#include <string_view>
#include <vector>

namespace scramble {

struct SynthClip {
    /// Mono samples, full scale +-32767.
    std::vector<int16_t> samples;
    /// Samples per second.
    int rate = 0;
    bool isLooping = false;
    float Seconds() const { return rate > 0 ? float(samples.size()) / float(rate) : 0; }
};

class ClipSynth {
public:
    static constexpr int kRate = 22050;
    /// The clip with id `id` ("goal", "main"...), or an empty clip for an unknown id. Same id, same
    /// samples, on every run.
    static SynthClip Render(std::string_view id);
};

}  // namespace scramble
