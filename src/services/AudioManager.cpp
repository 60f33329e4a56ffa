/*
 * Maps each game moment to a clip and sends it down one of two paths on the shared source:
 * PlayMusic takes over the source's clip, PlayEffect sounds on top of it. Without a source both do
 * nothing.
 */
#include "services/AudioManager.h"

namespace scramble {

void AudioManager::PlayMainClip() {
    PlayMusic(mainClip);
}
void AudioManager::PlayJoinClip() {
    PlayMusic(joinClip);
}
void AudioManager::PlayPlayClip() {
    PlayMusic(playClip);
}
void AudioManager::PlayGoalClip() {
    PlayEffect(goalClip, 1.0f);
}
void AudioManager::PlayEliminatedClip() {
    PlayEffect(eliminatedClip, 1.0f);
}
void AudioManager::PlayFallClip() {
    PlayEffect(fallClip, 0.6f);
}
void AudioManager::PlayRespawnClip() {
    PlayEffect(respawnClip, 0.6f);
}

// The clip must be assigned before Play, which starts whatever the source holds. Asking for the
// tune already playing restarts it.
void AudioManager::PlayMusic(const AudioClipRef& clip) {
    AudioSource* source = audioSource.Get();
    if (!source) return;
    source->loop = true;
    source->clip = clip;
    source->Play();
}

// A one-shot leaves the source's clip and loop setting untouched, so the music carries on
// underneath.
void AudioManager::PlayEffect(const AudioClipRef& clip, float volumeScale) {
    if (AudioSource* source = audioSource.Get()) source->PlayOneShot(clip, volumeScale);
}

void AudioManager::Register(ComponentRegistry& registry) {
    registry.Register<AudioManager>("AudioManager")
        .Field("goalClip", &AudioManager::goalClip)
        .Field("eliminatedClip", &AudioManager::eliminatedClip)
        .Field("fallClip", &AudioManager::fallClip)
        .Field("respawnClip", &AudioManager::respawnClip)
        .Field("mainClip", &AudioManager::mainClip)
        .Field("joinClip", &AudioManager::joinClip)
        .Field("playClip", &AudioManager::playClip)
        .Field("audioSource", &AudioManager::audioSource);
}

}  // namespace scramble
