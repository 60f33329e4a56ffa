#include "platform/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace scramble {

namespace {

constexpr int kMusicChannel = 0;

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
    uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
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

int MixVolume(float v) { return std::clamp(int(v * float(MIX_MAX_VOLUME) + 0.5f), 0, MIX_MAX_VOLUME); }

}  // namespace

AudioMixer::~AudioMixer() {
    if (!isOpen) return;
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioMixer::Open(std::string& error) {
    if (isOpen) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return error = std::string("no audio: ") + SDL_GetError(), false;
        ownsSubsystem = true;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("no audio device: ") + Mix_GetError();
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
            continue;
        }
        chunks[info.id] = chunk;
    }
    return true;
}

Mix_Chunk* AudioMixer::ChunkFor(const std::string& clip) const {
    auto it = chunks.find(clip);
    return it == chunks.end() ? nullptr : it->second;
}

void AudioMixer::Update(Scene& scene) {
    if (!isOpen) return;
    std::map<const AudioSource*, Seen> now;
    for (AudioSource* source : scene.FindObjectsOfType<AudioSource>()) {
        auto it = seen.find(source);
        // A source never seen before (or a new one at the address of a destroyed one, whose counts
        // start again from zero) starts its music if it plays, but not the effects of its past.
        bool isNew = it == seen.end() || source->PlayCount() < it->second.playCount ||
                     source->OneShotTotal() < it->second.oneShotTotal;
        Seen before = isNew ? Seen{-1, source->OneShotTotal()} : it->second;
        if (source->PlayCount() != before.playCount && (!isNew || source->IsPlaying())) StartMusic(*source);
        if (!source->IsPlaying() && musicClip == source->clip.id && !musicClip.empty()) {
            Mix_HaltChannel(kMusicChannel);
            musicClip.clear();
        }
        int fresh = source->OneShotTotal() - before.oneShotTotal;
        const auto& shots = source->OneShots();
        for (size_t i = shots.size() - std::min<size_t>(size_t(std::max(0, fresh)), shots.size()); i < shots.size(); ++i)
            StartEffect(shots[i].clip, shots[i].volume * source->volume);
        if (source->clip.id == musicClip) {
            musicSourceVolume = source->volume;
            Mix_Volume(kMusicChannel, MixVolume(musicSourceVolume * musicVolume));
        }
        now[source] = {source->PlayCount(), source->OneShotTotal()};
    }
    seen = std::move(now);
    if (isHeld) Mix_Pause(-1);
}

void AudioMixer::SetHeld(bool held) {
    if (held == isHeld) return;
    isHeld = held;
    if (!isOpen) return;
    if (held)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool AudioMixer::IsMusicPaused() const {
    return isOpen && Mix_Playing(kMusicChannel) && Mix_Paused(kMusicChannel);
}

void AudioMixer::StartMusic(const AudioSource& source) {
    Mix_HaltChannel(kMusicChannel);
    musicClip.clear();
    Mix_Chunk* chunk = source.IsPlaying() ? ChunkFor(source.clip.id) : nullptr;
    if (!chunk) return;
    musicSourceVolume = source.volume;
    Mix_Volume(kMusicChannel, MixVolume(musicSourceVolume * musicVolume));
    if (Mix_PlayChannel(kMusicChannel, chunk, source.loop ? -1 : 0) == kMusicChannel) musicClip = source.clip.id;
}

void AudioMixer::StartEffect(const std::string& clip, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // The volume is set on a free channel before the effect starts on it, so no sample of it is
    // mixed at another effect's volume.
    for (int channel = 1; channel <= kEffectChannels; ++channel) {
        if (Mix_Playing(channel)) continue;
        Mix_Volume(channel, MixVolume(volume * effectsVolume));
        Mix_PlayChannel(channel, chunk, 0);
        return;
    }
}

void AudioMixer::SetMusicVolume(float volume) {
    musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (isOpen) Mix_Volume(kMusicChannel, MixVolume(musicSourceVolume * musicVolume));
}

void AudioMixer::SetEffectsVolume(float volume) {
    effectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

std::string AudioMixer::MusicClip() const {
    if (!isOpen || !Mix_Playing(kMusicChannel)) return {};
    return musicClip;
}

int AudioMixer::EffectsPlaying() const {
    if (!isOpen) return 0;
    int n = 0;
    for (int channel = 1; channel <= kEffectChannels; ++channel) n += Mix_Playing(channel) ? 1 : 0;
    return n;
}

float AudioMixer::MusicChannelVolume() const {
    return isOpen ? float(Mix_Volume(kMusicChannel, -1)) / float(MIX_MAX_VOLUME) : 0.0f;
}

}  // namespace scramble
