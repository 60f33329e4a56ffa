#pragma once
#include "platform/audio/AudioSource.h"
#include "shell/MonoManager.h"

namespace scramble {

/// Plays the game's seven clips through one audio source: three looping tunes and four effects.
/// A tune replaces whatever tune played and starts from its beginning; an effect plays once over it.
class AudioManager : public MonoManager<AudioManager> {
public:
    // Authored.
    /// Reaching the goal; the line-up when the player carries on.
    AudioClipRef goalClip;
    /// The player's elimination.
    AudioClipRef eliminatedClip;
    /// The player falling out of the course.
    AudioClipRef fallClip;
    /// The player reappearing at a checkpoint; its length also times that reappearance.
    AudioClipRef respawnClip;
    /// Music of the main menu.
    AudioClipRef mainClip;
    /// Music of the joining screen and the line-up.
    AudioClipRef joinClip;
    /// Music of the stages.
    AudioClipRef playClip;
    /// The one source that plays everything.
    Ref<AudioSource> audioSource;

    void PlayMainClip();
    void PlayJoinClip();
    void PlayPlayClip();
    /// Volume 1.
    void PlayGoalClip();
    /// Volume 1.
    void PlayEliminatedClip();
    /// Volume 0.6.
    void PlayFallClip();
    /// Volume 0.6.
    void PlayRespawnClip();

    static void Register(ComponentRegistry& registry);

private:
    void PlayMusic(const AudioClipRef& clip);
    void PlayEffect(const AudioClipRef& clip, float volumeScale);
};

}  // namespace scramble
