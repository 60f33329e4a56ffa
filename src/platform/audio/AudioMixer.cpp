/*
 * Turns the state of the scene's audio sources into sound by comparing their play counters with
 * those remembered from the previous Update. Differences become music on channel 0 or effects on
 * the first free channel above it. The small channel operations hide the choice between the
 * SDL_mixer device and the offline software channels, so the decisions above them are the same for
 * both. Open or OpenOffline must come first, since Update does nothing until then.
 */
#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cstring>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/SampleMixer.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace scramble {

namespace {

constexpr int kMusicChannel = 0;

// Shifting out the low byte first gives the little-endian order WAV requires on any host: 0x1234
// becomes 34 12 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// A clip as a WAV file in memory: SDL_mixer then converts it to whatever the device plays.
std::vector<uint8_t> WavBytes(const SynthClip& clip) {
    std::vector<uint8_t> out;
    // Two bytes per sample, as the clips are 16-bit mono.
    uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes, so of the 44 header bytes 36 are counted.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);  // PCM
    PutU16(out, 1);  // mono
    PutU32(out, uint32_t(clip.rate));
    PutU32(out, uint32_t(clip.rate * 2));
    PutU16(out, 2);
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (int16_t s : clip.samples) PutU16(out, uint16_t(s));
    return out;
}

// Rounds to the nearest of SDL_mixer's integer steps and clamps: with a maximum of 128, 0.5 gives
// int(64.5) = 64, and 1.2 is cut to 128.
int MixVolume(float v) {
    return std::clamp(int(v * float(MIX_MAX_VOLUME) + 0.5f), 0, MIX_MAX_VOLUME);
}

}  // namespace

AudioMixer::AudioMixer() = default;

// Channels are halted before their chunks are freed, and chunks are freed while the mixer is still
// open. The audio subsystem is shut down only if Open started it, because other code may be using
// it.
AudioMixer::~AudioMixer() {
    if (!isOpen || offline) return;
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open(std::string& error) {
    if (isOpen) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return error = std::string("no audio: ") + SDL_GetError(), false;
        ownsSubsystem = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
        // A failed open undoes the subsystem start and leaves isOpen false, so Open can be tried
        // again.
        if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem = false;
        return false;
    }
    isOpen = true;
    Mix_AllocateChannels(1 + kEffectChannels);
    // Effects never land on the music channel.
    Mix_ReserveChannels(1);
    for (const ClipInfo& info : KnownClips()) {
        std::vector<uint8_t> wav = WavBytes(ClipSynth::Render(info.id));
        // The chunk holds its own converted copy of the samples, so the bytes may go afterwards.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
        if (!chunk) {
            Log::Diag("audio", std::string("clip '") + info.id + "' cannot be loaded: " + Mix_GetError());
            // One bad clip doesn't stop the mixer from opening; PlayOn later finds no chunk for it
            // and returns false.
            continue;
        }
        chunks[info.id] = chunk;
    }
    return true;
}

void AudioMixer::OpenOffline(int sampleRate) {
    // An already open mixer keeps its mode, whether device or offline.
    if (isOpen) return;
    offline = std::make_unique<SampleMixer>(sampleRate, 1 + kEffectChannels);
    for (const ClipInfo& info : KnownClips()) offlineClips[info.id] = ClipSynth::Render(info.id);
    isOpen = true;
}

void AudioMixer::Render(float* out, int frames) {
    assert(offline && "AudioMixer::Render: only an offline mixer renders; open it with OpenOffline");
    offline->Mix(out, frames);
}

Mix_Chunk* AudioMixer::ChunkFor(const std::string& clip) const {
    auto it = chunks.find(clip);
    return it == chunks.end() ? nullptr : it->second;
}

bool AudioMixer::PlayOn(int channel, const std::string& clip, bool loop) {
    if (offline) {
        auto it = offlineClips.find(clip);
        if (it == offlineClips.end()) return false;
        offline->Play(channel, it->second, loop);
        return true;
    }
    Mix_Chunk* chunk = ChunkFor(clip);
    // SDL_mixer takes -1 as loop forever and 0 as play once. It returns the channel used, or -1 on
    // failure, hence the comparison.
    return chunk && Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
}

void AudioMixer::Halt(int channel) {
    if (offline)
        offline->Halt(channel);
    else
        Mix_HaltChannel(channel);
}

bool AudioMixer::IsChannelPlaying(int channel) const {
    if (!isOpen) return false;
    return offline ? offline->IsPlaying(channel) : Mix_Playing(channel) != 0;
}

// Channel -1 addresses every channel, music and effects alike.
void AudioMixer::SetAllPaused(bool paused) {
    if (offline)
        offline->SetAllPaused(paused);
    else if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void AudioMixer::SetChannelVolume(int channel, float volume) {
    if (offline)
        offline->SetVolume(channel, MixVolume(volume));
    else
        Mix_Volume(channel, MixVolume(volume));
}

void AudioMixer::Update(Scene& scene) {
    if (!isOpen) return;
    // Rebuilt each frame, so a source missing from the scene's result is forgotten and counts as
    // new if it returns. The old pointers serve only as keys and are never dereferenced.
    std::map<const AudioSource*, Seen> now;
    for (AudioSource* source : scene.FindObjectsOfType<AudioSource>()) {
        auto it = seen.find(source);
        // A source never seen before (or a new one at the address of a destroyed one, whose counts
        // start again from zero) starts its music if it plays, but not the effects of its past.
        bool isNew = it == seen.end() || source->PlayCount() < it->second.playCount ||
                     source->OneShotTotal() < it->second.oneShotTotal;
        // Play counts start at 0, so -1 always differs and a new source gets as far as the
        // IsPlaying check. Taking its current one-shot total leaves no fresh effects.
        Seen before = isNew ? Seen{-1, source->OneShotTotal()} : it->second;
        if (source->PlayCount() != before.playCount && (!isNew || source->IsPlaying())) StartMusic(*source);
        // Only the source whose clip is on the channel may silence it; an idle source with another
        // clip leaves the music alone.
        if (!source->IsPlaying() && musicClip == source->clip.id && !musicClip.empty()) {
            Halt(kMusicChannel);
            musicClip.clear();
        }
        int fresh = source->OneShotTotal() - before.oneShotTotal;
        const auto& shots = source->OneShots();
        // Starts at the first unheard shot: with a total of 5 against 3 before and five recorded,
        // i runs over 3 and 4. The source trims its record, so the count is capped at what is
        // still there.
        for (size_t i = shots.size() - std::min<size_t>(size_t(std::max(0, fresh)), shots.size());
             i < shots.size(); ++i)
            StartEffect(shots[i].clip, shots[i].volume * source->volume);
        // Repeated each frame so that a volume changed mid-tune is heard without a restart.
        if (source->clip.id == musicClip) {
            musicSourceVolume = source->volume;
            SetChannelVolume(kMusicChannel, musicSourceVolume * musicVolume);
        }
        now[source] = {source->PlayCount(), source->OneShotTotal()};
    }
    seen = std::move(now);
    // Sounds started above would run despite the hold, so everything is paused again.
    if (isHeld) SetAllPaused(true);
}

void AudioMixer::SetHeld(bool held) {
    if (held == isHeld) return;
    isHeld = held;
    // While the mixer is closed only the flag is kept; Update applies it once the mixer is open.
    if (isOpen) SetAllPaused(held);
}

bool AudioMixer::IsMusicPaused() const {
    // A paused channel still counts as playing in SDL_mixer, so this rules out only a silent one.
    if (!IsChannelPlaying(kMusicChannel)) return false;
    return offline ? offline->IsPaused(kMusicChannel) : Mix_Paused(kMusicChannel) != 0;
}

// Halting comes first, so a Play followed by a Stop within one frame still ends the old tune.
// musicClip is set only once the new clip has really started.
void AudioMixer::StartMusic(const AudioSource& source) {
    Halt(kMusicChannel);
    musicClip.clear();
    if (!source.IsPlaying()) return;
    musicSourceVolume = source.volume;
    SetChannelVolume(kMusicChannel, musicSourceVolume * musicVolume);
    if (PlayOn(kMusicChannel, source.clip.id, source.loop)) musicClip = source.clip.id;
}

void AudioMixer::StartEffect(const std::string& clip, float volume) {
    // The volume is set on a free channel before the effect starts on it, so no sample of it is
    // mixed at another effect's volume.
    for (int channel = 1; channel <= kEffectChannels; ++channel) {
        if (IsChannelPlaying(channel)) continue;
        SetChannelVolume(channel, volume * effectsVolume);
        PlayOn(channel, clip, false);
        return;
    }
}

void AudioMixer::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (isOpen) SetChannelVolume(kMusicChannel, musicSourceVolume * musicVolume);
}

// Takes effect from the next effect on; those already sounding keep the volume they started with.
void AudioMixer::SetEffectsVolume(float volume) {
    effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

std::string AudioMixer::MusicClip() const {
    // musicClip outlives a tune that ran out without looping, so the channel is asked first.
    if (!IsChannelPlaying(kMusicChannel)) return {};
    return musicClip;
}

int AudioMixer::EffectsPlaying() const {
    int n = 0;
    for (int channel = 1; channel <= kEffectChannels; ++channel) n += IsChannelPlaying(channel) ? 1 : 0;
    return n;
}

float AudioMixer::MusicChannelVolume() const {
    if (!isOpen) return 0.0f;
    // A volume of -1 makes Mix_Volume report the current value without changing it.
    int volume = offline ? offline->Volume(kMusicChannel) : Mix_Volume(kMusicChannel, -1);
    return float(volume) / float(MIX_MAX_VOLUME);
}

}  // namespace scramble
