#pragma once
// Plays the scene's audio sources through SDL_mixer: channel 0 is the music channel, which loops the
// source's clip and is restarted by every Play; the other channels take the one-shot effects, mixed
// over the music. The clips are synthesised when the mixer opens (ClipSynth).
//
// Only the windowed front end makes a mixer; headless runs and tests of the game read the sources'
// state instead and never open an audio device. Clip export opens it offline: the same decisions
// go to channels in software (SampleMixer) and Render mixes them into a buffer, as much at a time as
// the caller's clock moved on. The mixer reads the sources once per frame
// (Update) and never writes to them, so the game sounds the same whether or not a device is there.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ClipSynth.h"

struct Mix_Chunk;

namespace scramble {

class AudioSource;
class SampleMixer;
class Scene;

class AudioMixer {
public:
    AudioMixer();
    /// Stops every sound and closes the device.
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    /// Opens the default audio device (SDL_AUDIODRIVER picks another driver) and renders the clips.
    /// False with `error` when there is no device; the game then runs silent.
    bool Open(std::string& error);
    /// Opens without a device: Render mixes into a buffer at `sampleRate` (stereo). Always succeeds.
    void OpenOffline(int sampleRate = 44100);
    bool IsOpen() const { return isOpen; }
    bool IsOffline() const { return offline != nullptr; }
    /// Offline: mixes the next `frames` stereo sample frames (interleaved float, -1..1) into `out`.
    /// [Limit: opened with OpenOffline]
    void Render(float* out, int frames);

    /// Starts what the scene's active audio sources asked for since the last call. Once per frame.
    void Update(Scene& scene);
    /// Holds every sound where it is (the game is suspended behind a full-screen ad) or lets it go on
    /// from there. Sounds started while held wait too.
    void SetHeld(bool held);
    bool IsHeld() const { return isHeld; }
    /// The music channel is held mid-tune.
    bool IsMusicPaused() const;

    /// The player's volume settings, 0..1, applied on top of each source's own volume.
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    float MusicVolume() const { return musicVolume; }
    float EffectsVolume() const { return effectsVolume; }

    // What is sounding now, for tests and the debug overlay.
    /// Id of the clip on the music channel, "" when it is silent.
    std::string MusicClip() const;
    /// Effects still sounding.
    int EffectsPlaying() const;
    /// Volume of the music channel, 0..1.
    float MusicChannelVolume() const;

    /// Channels for effects: up to this many overlap; a further one is dropped.
    static constexpr int kEffectChannels = 15;

private:
    struct Seen {
        int playCount = 0;
        int oneShotTotal = 0;
    };
    void StartMusic(const AudioSource& source);
    void StartEffect(const std::string& clip, float volume);
    Mix_Chunk* ChunkFor(const std::string& clip) const;
    // The channel operations, on the device's channels or the offline ones.
    /// Starts `clip` on `channel`; false when the clip is unknown or the channel would not take it.
    bool PlayOn(int channel, const std::string& clip, bool loop);
    void Halt(int channel);
    bool IsChannelPlaying(int channel) const;
    void SetAllPaused(bool paused);
    void SetChannelVolume(int channel, float volume);

    bool isOpen = false;
    bool isHeld = false;
    bool ownsSubsystem = false;
    float musicVolume = 1, effectsVolume = 1;
    std::map<std::string, Mix_Chunk*> chunks;
    std::unique_ptr<SampleMixer> offline;
    std::map<std::string, SynthClip> offlineClips;
    std::map<const AudioSource*, Seen> seen;
    std::string musicClip;
    float musicSourceVolume = 1;
};

}  // namespace scramble
