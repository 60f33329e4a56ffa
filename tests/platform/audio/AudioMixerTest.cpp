#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

// SDL's dummy driver stands in for a sound card: the mixer runs for real, nothing is heard.
class AudioMixerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(mixer.Open(error)) << error;
        source = &scene().CreateObject("AudioManager").AddComponent<AudioSource>();
        source->volume = 0.8f;
    }
    void PlayMusic(const char* clip) {
        source->loop = true;
        source->clip.id = clip;
        source->Play();
    }

    AudioMixer mixer;
    AudioSource* source = nullptr;
};

TEST_F(AudioMixerTest, TheMusicChannelFollowsTheSourceFromTuneToTune) {
    for (const char* tune : {"main", "join", "play", "join", "play"}) {
        PlayMusic(tune);
        mixer.Update(scene());
        EXPECT_EQ(mixer.MusicClip(), tune);
    }
    source->Stop();
    mixer.Update(scene());
    EXPECT_EQ(mixer.MusicClip(), "");
}

TEST_F(AudioMixerTest, AnEffectPlaysOverTheMusicWithoutStoppingIt) {
    PlayMusic("play");
    mixer.Update(scene());
    source->PlayOneShot({"goal"}, 1);
    mixer.Update(scene());
    EXPECT_EQ(mixer.EffectsPlaying(), 1);
    EXPECT_EQ(mixer.MusicClip(), "play");
    // Two more at once overlap on channels of their own; the one already started is not restarted.
    source->PlayOneShot({"fall"}, 0.6f);
    source->PlayOneShot({"respawn"}, 0.6f);
    mixer.Update(scene());
    EXPECT_EQ(mixer.EffectsPlaying(), 3);
    mixer.Update(scene());
    EXPECT_EQ(mixer.EffectsPlaying(), 3);
}

TEST_F(AudioMixerTest, HeldSoundsWaitWhereTheyAreAndGoOnWhenLetGo) {
    PlayMusic("play");
    mixer.Update(scene());
    mixer.SetHeld(true);
    mixer.Update(scene());
    EXPECT_TRUE(mixer.IsMusicPaused());
    EXPECT_EQ(mixer.MusicClip(), "play") << "held, not stopped";
    // A tune started while held waits as well.
    PlayMusic("join");
    mixer.Update(scene());
    EXPECT_EQ(mixer.MusicClip(), "join");
    EXPECT_TRUE(mixer.IsMusicPaused());

    mixer.SetHeld(false);
    mixer.Update(scene());
    EXPECT_FALSE(mixer.IsMusicPaused());
    EXPECT_EQ(mixer.MusicClip(), "join");
}

TEST_F(AudioMixerTest, ASourceMetLateStartsItsMusicButNotItsPastEffects) {
    source->PlayOneShot({"goal"}, 1);
    PlayMusic("main");
    mixer.Update(scene());
    EXPECT_EQ(mixer.MusicClip(), "main");
    EXPECT_EQ(mixer.EffectsPlaying(), 0);
}

TEST_F(AudioMixerTest, ThePlayersMusicVolumeScalesTheSourcesVolume) {
    PlayMusic("main");
    mixer.Update(scene());
    EXPECT_NEAR(mixer.MusicChannelVolume(), 0.8f, 0.01f);
    mixer.SetMusicVolume(0.5f);
    EXPECT_NEAR(mixer.MusicChannelVolume(), 0.4f, 0.01f);
    mixer.SetMusicVolume(0);
    EXPECT_EQ(mixer.MusicChannelVolume(), 0.0f);
    // A silenced music channel still plays, so raising the volume brings the tune back at once.
    EXPECT_EQ(mixer.MusicClip(), "main");
}

}  // namespace
}  // namespace scramble::testing
