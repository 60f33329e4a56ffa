#include "platform/audio/ClipSynth.h"

// Contents: 1. the mix buffer  2. instruments  3. notes and patterns  4. the tunes  5. the effects.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/audio/AudioSource.h"

namespace scramble {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2 * kPi;
constexpr float kRate = float(ClipSynth::kRate);

// ---- 1. The mix buffer. ----

// Samples as floats. A looping buffer wraps every write around its end, so that tails of notes near
// the end ring on at the beginning and the loop joins without a click.
struct Mix {
    std::vector<float> data;
    bool wrap = false;

    Mix(float seconds, bool looping) : data(size_t(std::lround(seconds * kRate)), 0.0f), wrap(looping) {}
    size_t Size() const { return data.size(); }
    void Add(int64_t index, float v) {
        int64_t n = int64_t(data.size());
        if (wrap) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        data[size_t(index)] += v;
    }
    void AddFrom(const Mix& other, float gain) {
        for (size_t i = 0; i < data.size() && i < other.data.size(); ++i) data[i] += other.data[i] * gain;
    }
};

// A repeatable noise source, so that every run renders the same samples.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.0f - 1.0f;
    }
};

float Midi(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

int64_t At(float seconds) {
    return int64_t(std::lround(seconds * kRate));
}

// ---- 2. Instruments. Each adds one note starting at `start` seconds. ----

// A glockenspiel-like bell: two-operator FM whose brightness falls as the note decays, with a quiet
// octave above. Bright and friendly, and it cuts through the band without being loud.
void Bell(Mix& m, float start, float note, float gain, float decay = 0.45f) {
    float f = Midi(note);
    float len = decay * 5.0f;
    int64_t s0 = At(start), n = At(len);
    for (int64_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float attack = std::min(1.0f, t / 0.004f);
        float env = attack * std::exp(-t / decay);
        float index = 1.4f * std::exp(-t * 9.0f);
        float v = std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * 2.0f * f * t));
        v += 0.18f * std::sin(kTwoPi * 2.0f * f * t) * std::exp(-t * 6.0f);
        m.Add(s0 + i, v * env * gain);
    }
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay line one period long,
// softened a little at every pass. Sounds like a harp or a muted guitar.
void Pluck(Mix& m, float start, float note, float gain, float seconds, uint32_t seed) {
    float f = Midi(note);
    int period = std::max(2, int(std::lround(kRate / f)));
    std::vector<float> line(static_cast<size_t>(period));
    Noise noise(seed);
    // A pre-softened burst gives a rounder attack than raw noise.
    float prev = 0;
    for (float& x : line) {
        prev = prev * 0.5f + noise.Next() * 0.5f;
        x = prev;
    }
    int64_t s0 = At(start), n = At(seconds);
    size_t k = 0;
    for (int64_t i = 0; i < n; ++i) {
        size_t next = (k + 1) % line.size();
        float out = line[k];
        line[k] = 0.996f * 0.5f * (line[k] + line[next]);
        k = next;
        float t = float(i) / kRate;
        float release = t > seconds - 0.03f ? std::max(0.0f, (seconds - t) / 0.03f) : 1.0f;
        m.Add(s0 + i, out * gain * release);
    }
}

// A round bass: a sine with a touch of its octave and fifth above, plucked shape.
void Bass(Mix& m, float start, float note, float gain, float seconds) {
    float f = Midi(note);
    int64_t s0 = At(start), n = At(seconds);
    for (int64_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float env = std::min(1.0f, t / 0.006f) * (0.55f + 0.45f * std::exp(-t * 7.0f));
        float release = t > seconds - 0.04f ? std::max(0.0f, (seconds - t) / 0.04f) : 1.0f;
        float v = std::sin(kTwoPi * f * t) + 0.35f * std::sin(kTwoPi * 2 * f * t) +
                  0.12f * std::sin(kTwoPi * 3 * f * t) * std::exp(-t * 10.0f);
        m.Add(s0 + i, v * env * release * gain);
    }
}

// A soft pad: a few harmonics of a saw, swelling in and out. Holds the joining tune together.
void Pad(Mix& m, float start, float note, float gain, float seconds) {
    float f = Midi(note);
    int64_t s0 = At(start), n = At(seconds);
    for (int64_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float env = std::min(1.0f, t / 0.25f) * std::min(1.0f, std::max(0.0f, (seconds - t) / 0.35f));
        float v = 0;
        for (int h = 1; h <= 6; ++h) {
            // Two voices a few cents apart make it shimmer.
            v += (std::sin(kTwoPi * f * float(h) * t) + std::sin(kTwoPi * f * 1.004f * float(h) * t)) /
                 float(h * h);
        }
        m.Add(s0 + i, v * env * gain * 0.5f);
    }
}

void Kick(Mix& m, float start, float gain) {
    int64_t s0 = At(start), n = At(0.32f);
    float phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float f = 48.0f + 120.0f * std::exp(-t * 28.0f);
        phase += kTwoPi * f / kRate;
        float env = std::exp(-t * 10.0f) * std::min(1.0f, (0.32f - t) / 0.02f);
        m.Add(s0 + i, std::sin(phase) * env * gain);
    }
}

void Snare(Mix& m, float start, float gain, uint32_t seed) {
    Noise noise(seed);
    int64_t s0 = At(start), n = At(0.2f);
    float last = 0;
    for (int64_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float x = noise.Next();
        float bright = x - last;  // a first difference tilts the noise toward the highs
        last = x;
        float v = bright * 0.6f * std::exp(-t * 20.0f) +
                  std::sin(kTwoPi * 185.0f * t) * 0.5f * std::exp(-t * 35.0f);
        m.Add(s0 + i, v * gain);
    }
}

void Hat(Mix& m, float start, float gain, uint32_t seed, float decay = 55.0f) {
    Noise noise(seed);
    int64_t s0 = At(start), n = At(0.09f);
    float a = 0, b = 0;
    for (int64_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float x = noise.Next();
        float d1 = x - a;
        a = x;
        float d2 = d1 - b;
        b = d1;
        m.Add(s0 + i, d2 * 0.35f * std::exp(-t * decay) * gain);
    }
}

// ---- 3. Notes and patterns. ----

// A note name ("C5", "F#4", "Bb3") as a MIDI number; -1 for anything else.
int NoteNumber(const std::string& name) {
    static const int classes[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int pc = classes[name[0] - 'A'];
    size_t k = 1;
    if (name[k] == '#')
        pc += 1, ++k;
    else if (name[k] == 'b')
        pc -= 1, ++k;
    if (k >= name.size() || name[k] < '0' || name[k] > '9') return -1;
    return 12 * (name[k] - '0' + 1) + pc;
}

struct Step {
    int note;    // -1: rest
    int length;  // in steps
};

// A melody line in steps: a note name starts a note, "-" holds the one before, "." is a rest.
std::vector<Step> ParseLine(const std::string& line) {
    std::vector<Step> steps;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j == i) break;
        std::string token = line.substr(i, j - i);
        i = j;
        if (token == "-" && !steps.empty()) {
            ++steps.back().length;
        } else {
            steps.push_back({token == "." || token == "-" ? -1 : NoteNumber(token), 1});
        }
    }
    return steps;
}

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    bool minor;
    std::array<int, 3> Triad(int octaveUp) const {
        int r = root + 12 * octaveUp;
        return {r, r + (minor ? 3 : 4), r + 7};
    }
};

Chord ChordOf(const std::string& name) {
    bool minor = name.size() > 1 && name.back() == 'm';
    std::string root = minor ? name.substr(0, name.size() - 1) : name;
    // Roots sit in the second octave: C2 (65 Hz) to B2.
    return {NoteNumber(root + "2"), minor};
}

struct Tune {
    float bpm;
    int bars;
    // One chord name per half bar.
    std::vector<std::string> chords;
    // One melody line per bar, eight eighths each.
    std::vector<std::string> melody;
};

float Beat(const Tune& t) {
    return 60.0f / t.bpm;
}

void PlayMelody(Mix& lead, const Tune& tune, float gain) {
    float eighth = Beat(tune) / 2;
    float at = 0;
    for (const std::string& bar : tune.melody)
        for (const Step& s : ParseLine(bar)) {
            if (s.note >= 0) Bell(lead, at, float(s.note), gain, 0.18f + 0.1f * float(s.length));
            at += eighth * float(s.length);
        }
}

// A feedback echo of a dotted eighth over a whole looping bus: two passes round the loop so the
// echoes of the last notes land on the first ones.
void Echo(Mix& bus, float delaySeconds, float feedback) {
    size_t n = bus.Size();
    size_t d = size_t(std::lround(delaySeconds * kRate)) % n;
    std::vector<float> out = bus.data;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < n; ++i) out[i] = bus.data[i] + feedback * out[(i + n - d) % n];
    bus.data = out;
}

SynthClip Finish(Mix& m, float peak, bool looping) {
    float loudest = 0;
    for (float v : m.data) loudest = std::max(loudest, std::fabs(v));
    float k = loudest > 0 ? peak / loudest : 0;
    SynthClip clip;
    clip.rate = ClipSynth::kRate;
    clip.isLooping = looping;
    clip.samples.resize(m.Size());
    for (size_t i = 0; i < m.Size(); ++i)
        clip.samples[i] = int16_t(std::lround(std::clamp(m.data[i] * k, -1.0f, 1.0f) * 32767.0f));
    return clip;
}

// ---- 4. The tunes. ----

enum class Groove { Bouncy, Gentle, Driving };

SynthClip RenderTune(const Tune& tune, Groove groove, float seconds) {
    Mix band(seconds, true), lead(seconds, true);
    float beat = Beat(tune), eighth = beat / 2, half = beat * 2;
    uint32_t seed = 7;
    for (size_t c = 0; c < tune.chords.size(); ++c) {
        Chord chord = ChordOf(tune.chords[c]);
        float t0 = float(c) * half;
        auto triad = chord.Triad(2);
        // Bass.
        if (groove == Groove::Driving) {
            for (int e = 0; e < 4; ++e)
                Bass(band, t0 + float(e) * eighth, float(chord.root + (e % 2 ? 12 : 0)), 0.32f,
                     eighth * 0.9f);
        } else if (groove == Groove::Bouncy) {
            Bass(band, t0, float(chord.root), 0.36f, beat * 0.8f);
            Bass(band, t0 + beat, float(chord.root + 7), 0.3f, beat * 0.6f);
        } else {
            Bass(band, t0, float(chord.root), 0.3f, half * 0.95f);
        }
        // Harmony.
        if (groove == Groove::Gentle) {
            for (int note : triad) Pad(band, t0, float(note), 0.05f, half);
            // An arpeggio up and down the chord.
            const int order[] = {0, 1, 2, 1};
            for (int e = 0; e < 4; ++e)
                Pluck(band, t0 + float(e) * eighth, float(triad[size_t(order[e])] + 12), 0.22f, eighth * 2,
                      seed++);
        } else {
            // Chord stabs on the off-beats.
            for (int e = 1; e < 4; e += 2)
                for (int note : triad)
                    Pluck(band, t0 + float(e) * eighth, float(note), 0.16f, eighth * 0.95f, seed++);
        }
        // Drums.
        for (int b = 0; b < 2; ++b) {
            float tb = t0 + float(b) * beat;
            bool backbeat = (c * 2 + size_t(b)) % 2 == 1;
            if (groove == Groove::Driving) {
                Kick(band, tb, 0.55f);
                if (backbeat) Snare(band, tb, 0.32f, seed++);
                for (int s = 0; s < 4; ++s)
                    Hat(band, tb + float(s) * beat / 4, s == 2 ? 0.16f : 0.08f, seed++);
            } else if (groove == Groove::Bouncy) {
                if (!backbeat)
                    Kick(band, tb, 0.5f);
                else
                    Snare(band, tb, 0.28f, seed++);
                Hat(band, tb, 0.07f, seed++);
                Hat(band, tb + eighth, 0.12f, seed++);
            } else {
                if (!backbeat) Kick(band, tb, 0.35f);
                Hat(band, tb + eighth, 0.07f, seed++, 30.0f);  // a soft shaker
            }
        }
    }
    PlayMelody(lead, tune, groove == Groove::Gentle ? 0.2f : 0.24f);
    Echo(lead, eighth * 1.5f, 0.28f);
    band.AddFrom(lead, 1.0f);
    return Finish(band, 0.72f, true);
}

SynthClip MainTune(float seconds) {
    Tune t{
        120,
        8,
        {"C", "C", "Am", "Am", "F", "F", "G", "G", "C", "C", "Am", "Am", "Dm", "G", "C", "C"},
        {"E5 G5 . E5 C5 - D5 E5", "A5 - G5 E5 C5 - . .", "F5 A5 . F5 C5 - D5 F5", "G5 - F5 E5 D5 - . .",
         "E5 G5 . E5 C6 - B5 G5", "A5 - G5 E5 C5 - E5 -", "D5 F5 A5 F5 B4 D5 G5 F5", "E5 - D5 - C5 - . ."}};
    return RenderTune(t, Groove::Bouncy, seconds);
}

SynthClip JoinTune(float seconds) {
    Tune t{120,
           6,
           {"F", "F", "Dm", "Dm", "A#", "A#", "C", "C", "Gm", "Gm", "C", "C"},
           {"C6 - A5 - F5 - . .", "D6 - A5 - F5 - . .", "D6 - A#5 - F5 - G5 A5", "G5 - - - E5 - . .",
            "A#5 - A5 - G5 - F5 G5", "A5 - - - G5 - - -"}};
    return RenderTune(t, Groove::Gentle, seconds);
}

SynthClip PlayTune(float seconds) {
    Tune t{150,
           10,
           {"Am", "Am", "F", "F", "C", "C", "G", "G", "Am", "Am",
            "F",  "F",  "C", "C", "G", "G", "F", "F", "G",  "G"},
           {"E5 A5 C6 A5 E5 A5 B5 C6", "A5 - F5 - C6 - A5 -", "G5 C6 E6 C6 G5 C6 D6 E6", "D6 - B5 - G5 - . .",
            "E5 A5 C6 A5 E5 A5 B5 C6", "A5 - C6 - F6 - E6 D6", "E6 - C6 - G5 - E5 G5", "B5 - D6 - G6 - F6 -",
            "F6 E6 D6 C6 A5 - C6 -", "B5 - G5 - D6 - B5 -"}};
    return RenderTune(t, Groove::Driving, seconds);
}

// ---- 5. The effects. ----

// Effects end in silence: a short fade over their last tenth, whatever rings on.
SynthClip FinishEffect(Mix& m, float peak) {
    size_t n = m.Size(), fade = std::max<size_t>(1, n / 10);
    for (size_t i = n - fade; i < n; ++i) m.data[i] *= float(n - 1 - i) / float(fade);
    return Finish(m, peak, false);
}

SynthClip Goal(float seconds) {
    Mix m(seconds, false);
    const char* run[] = {"C5", "E5", "G5"};
    for (int i = 0; i < 3; ++i) {
        Bell(m, 0.09f * float(i), float(NoteNumber(run[i])), 0.5f, 0.25f);
        Pluck(m, 0.09f * float(i), float(NoteNumber(run[i]) - 12), 0.35f, 0.3f, uint32_t(11 + i));
    }
    for (const char* n : {"C5", "E5", "G5", "C6"}) {
        Bell(m, 0.3f, float(NoteNumber(n)), 0.4f, 0.5f);
        Pluck(m, 0.3f, float(NoteNumber(n) - 12), 0.3f, 1.1f, uint32_t(NoteNumber(n)));
    }
    Bass(m, 0.3f, float(NoteNumber("C3")), 0.5f, 0.9f);
    // Sparkles on the C major pentatonic, two octaves up.
    const int sparkle[] = {84, 88, 91, 93, 96, 91, 96, 100};
    for (int i = 0; i < 8; ++i) Bell(m, 0.42f + 0.09f * float(i), float(sparkle[i]), 0.16f, 0.12f);
    return FinishEffect(m, 0.85f);
}

// A sad trombone: four falling notes, the last one wobbling. Brassy from its harmonics, and "wah"
// because the upper harmonics follow the note's swell.
SynthClip Eliminated(float seconds) {
    Mix m(seconds, false);
    const float notes[] = {67, 66, 65, 64};
    const float starts[] = {0.0f, 0.28f, 0.56f, 0.84f};
    for (int k = 0; k < 4; ++k) {
        float len = k == 3 ? seconds - starts[k] : 0.3f;
        int64_t s0 = At(starts[k]), n = At(len);
        float phase = 0;
        for (int64_t i = 0; i < n; ++i) {
            float t = float(i) / kRate;
            float swell = std::sin(kPi * std::min(1.0f, t / len));
            float vibrato = k == 3 ? 0.25f * std::sin(kTwoPi * 6.0f * t) * std::min(1.0f, t / 0.15f) : 0.0f;
            float f = Midi(notes[k] - 12 - 0.4f * t / len + vibrato);
            phase += kTwoPi * f / kRate;
            float v = 0;
            for (int h = 1; h <= 8; ++h)
                v += std::sin(phase * float(h)) * std::pow(swell, float(h) * 0.5f) / float(h);
            m.Add(s0 + i, v * swell * 0.5f);
        }
    }
    return FinishEffect(m, 0.85f);
}

// A slide whistle falling away: a pure tone sweeping down two and a half octaves with a flutter.
SynthClip Fall(float seconds) {
    Mix m(seconds, false);
    int64_t n = At(seconds);
    float phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float u = t / seconds;
        float f = 1400.0f * std::pow(250.0f / 1400.0f, u) * (1.0f + 0.02f * std::sin(kTwoPi * 11.0f * t));
        phase += kTwoPi * f / kRate;
        float tail = std::min(1.0f, (1.0f - u) / 0.4f);
        float env = std::min(1.0f, t / 0.01f) * tail * tail;
        m.Add(i, (std::sin(phase) + 0.1f * std::sin(2 * phase)) * env);
    }
    return FinishEffect(m, 0.8f);
}

// A sparkle on reappearing: a soft rising sweep under a quick arpeggio of bells.
SynthClip Respawn(float seconds) {
    Mix m(seconds, false);
    int64_t n = At(0.35f);
    float phase = 0;
    for (int64_t i = 0; i < n; ++i) {
        float t = float(i) / kRate;
        float f = 400.0f * std::pow(4.0f, t / 0.35f);
        phase += kTwoPi * f / kRate;
        m.Add(i, std::sin(phase) * std::sin(kPi * t / 0.35f) * 0.25f);
    }
    const int arpeggio[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) Bell(m, 0.05f + 0.07f * float(k), float(arpeggio[k]), 0.4f, 0.18f);
    return FinishEffect(m, 0.8f);
}

}  // namespace

SynthClip ClipSynth::Render(std::string_view id) {
    for (const ClipInfo& info : KnownClips()) {
        if (id != info.id) continue;
        std::string_view name = info.id;
        if (name == "main") return MainTune(info.seconds);
        if (name == "join") return JoinTune(info.seconds);
        if (name == "play") return PlayTune(info.seconds);
        if (name == "goal") return Goal(info.seconds);
        if (name == "eliminated") return Eliminated(info.seconds);
        if (name == "fall") return Fall(info.seconds);
        if (name == "respawn") return Respawn(info.seconds);
    }
    return {};
}

}  // namespace scramble
