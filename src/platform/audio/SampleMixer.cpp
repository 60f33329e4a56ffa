/*
 * Sums mono clips, resampled to the output rate, into an interleaved stereo buffer. Whether a
 * channel plays is decided by its clip pointer alone: Play sets it, Halt clears it, and Mix clears
 * it when a one-shot runs out. Volume belongs to the channel, not the clip, so it carries over
 * from one Play to the next.
 */
#include "platform/audio/SampleMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace scramble {

SampleMixer::SampleMixer(int rate, int count) : outputRate(rate), channels(size_t(count)) {
    assert(rate > 0 && "SampleMixer: the output rate must be positive");
}

void SampleMixer::Play(int channel, const SynthClip& clip, bool loop) {
    Channel& c = channels.at(size_t(channel));
    // An empty clip counts as no clip, which keeps Mix from indexing into an empty vector.
    c.clip = clip.samples.empty() ? nullptr : &clip;
    c.position = 0;
    c.loop = loop;
    c.paused = false;
}

void SampleMixer::Halt(int channel) {
    Channel& c = channels.at(size_t(channel));
    c.clip = nullptr;
    c.paused = false;
}

bool SampleMixer::IsPlaying(int channel) const {
    return channels.at(size_t(channel)).clip != nullptr;
}

void SampleMixer::SetAllPaused(bool paused) {
    for (Channel& c : channels)
        if (c.clip) c.paused = paused;
}

bool SampleMixer::IsPaused(int channel) const {
    return channels.at(size_t(channel)).paused;
}

void SampleMixer::SetVolume(int channel, int volume) {
    channels.at(size_t(channel)).volume = std::clamp(volume, 0, kMaxVolume);
}

int SampleMixer::Volume(int channel) const {
    return channels.at(size_t(channel)).volume;
}

void SampleMixer::Mix(float* out, int frames) {
    std::fill(out, out + size_t(frames) * 2, 0.0f);
    for (Channel& c : channels) {
        if (!c.clip || c.paused) continue;
        const std::vector<int16_t>& s = c.clip->samples;
        const double size = double(s.size());
        // Clip samples per output frame: a 22050 Hz clip into 44100 Hz output steps by 0.5, so
        // every second frame falls halfway between two samples.
        const double step = double(c.clip->rate) / double(outputRate);
        const float gain = float(c.volume) / float(kMaxVolume) / 32768.0f;
        for (int i = 0; i < frames; ++i) {
            if (c.position >= size) {
                if (!c.loop) {
                    // The end is noticed only when another frame is wanted, so a one-shot that
                    // ends exactly with the buffer still counts as playing until the next Mix.
                    c.clip = nullptr;
                    break;
                }
                // Keeps the overshoot instead of restarting at 0, so the loop stays in time: with
                // 100 samples, position 100.5 continues at 0.5.
                c.position = std::fmod(c.position, size);
            }
            size_t at = size_t(c.position);
            float t = float(c.position - double(at));
            // A looping clip joins its end to its start; a one-shot fades into the silence after it.
            float next = at + 1 < s.size() ? float(s[at + 1]) : c.loop ? float(s[0]) : 0.0f;
            float v = (float(s[at]) * (1 - t) + next * t) * gain;
            out[2 * i] += v;
            out[2 * i + 1] += v;
            c.position += step;
        }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace scramble
