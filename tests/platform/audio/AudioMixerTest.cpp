#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/scene/Scene.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

// Every case runs on both kinds of channel: SDL_mixer's (SDL's dummy driver stands in for a sound
// card: the mixer runs for real, nothing is heard) and the offline ones that clip export mixes.
class AudioMixerTest : public EngineFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (GetParam()) {
            mixer.OpenOffline(kRate);
        } else {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::string error;
            ASSERT_TRUE(mixer.Open(error)) << error;
        }
        source = &scene().CreateObject("AudioManager").AddComponent<AudioSource>();
        source->volume = 0.8f;
    }
    void PlayMusic(const char* clip) {
        source->loop = true;
        source->clip.id = clip;
        source->Play();
    }

    // Offline: the root mean square of the next `seconds` of the mix's left channel.
    double RenderRms(double seconds) {
        std::vector<float> out(size_t(seconds * kRate) * 2);
        mixer.Render(out.data(), int(out.size() / 2));
        double sum = 0;
        for (size_t i = 0; i < out.size(); i += 2) sum += double(out[i]) * out[i];
        return std::sqrt(sum / double(out.size() / 2));
    }

    static constexpr int kRate = 44100;
    AudioMixer mixer;
    AudioSource* source = nullptr;
};

using OfflineMixTest = AudioMixerTest;

TEST_P(AudioMixerTest, TheMusicChannelFollowsTheSourceFromTuneToTune) {
    for (const char* tune : {"main", "join", "play", "join", "play"}) {
        PlayMusic(tune);
        mixer.Update(scene());
        EXPECT_EQ(mixer.MusicClip(), tune);
    }
    source->Stop();
    mixer.Update(scene());
    EXPECT_EQ(mixer.MusicClip(), "");
}

TEST_P(AudioMixerTest, AnEffectPlaysOverTheMusicWithoutStoppingIt) {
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

TEST_P(AudioMixerTest, HeldSoundsWaitWhereTheyAreAndGoOnWhenLetGo) {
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

TEST_P(AudioMixerTest, ASourceMetLateStartsItsMusicButNotItsPastEffects) {
    source->PlayOneShot({"goal"}, 1);
    PlayMusic("main");
    mixer.Update(scene());
    EXPECT_EQ(mixer.MusicClip(), "main");
    EXPECT_EQ(mixer.EffectsPlaying(), 0);
}

TEST_P(AudioMixerTest, ThePlayersMusicVolumeScalesTheSourcesVolume) {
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

INSTANTIATE_TEST_SUITE_P(Channels, AudioMixerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Offline" : "Device");
                         });

TEST_P(OfflineMixTest, TheMusicSoundsAtTheSourcesVolumeAndTheHeldMixIsSilent) {
    // The tune's own level over its first second, at the clip's rate.
    SynthClip tune = ClipSynth::Render("main");
    double sum = 0;
    for (int i = 0; i < tune.rate; ++i) sum += double(tune.samples[size_t(i)]) * tune.samples[size_t(i)];
    double tuneRms = std::sqrt(sum / tune.rate) / 32768.0;
    ASSERT_GT(tuneRms, 0.01);

    PlayMusic("main");
    mixer.Update(scene());
    EXPECT_NEAR(RenderRms(1.0), 0.8 * tuneRms, 0.05 * tuneRms);
    mixer.SetHeld(true);
    EXPECT_EQ(RenderRms(0.5), 0.0);
    mixer.SetHeld(false);
    EXPECT_GT(RenderRms(0.5), 0.1 * tuneRms);
}

TEST_P(OfflineMixTest, AnEffectSoundsForItsLengthAndThenFreesItsChannel) {
    mixer.Update(scene());
    source->PlayOneShot({"goal"}, 1);
    mixer.Update(scene());
    ASSERT_EQ(mixer.EffectsPlaying(), 1);
    EXPECT_GT(RenderRms(0.5), 0.01);
    RenderRms(AudioClipRef{"goal"}.Length() - 0.5 + 0.05);
    EXPECT_EQ(mixer.EffectsPlaying(), 0);
    EXPECT_EQ(RenderRms(0.2), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Channels, OfflineMixTest, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return std::string("Offline"); });

}  // namespace
}  // namespace scramble::testing
