/*
 * Checks which clips the audio manager plays, and how, on its single audio source. Music calls
 * swap the source's clip and restart it, which raises PlayCount, while effects are added to the
 * OneShots list and leave the music alone. The fixture fetches the manager and its source once in
 * SetUp, and the tests then compare counts and clip ids before and after a call.
 */
#include "services/AudioManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "ServiceFixture.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class AudioManagerTest : public testing::ServiceFixture {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so the tests can use both
    // pointers without checking them. The base SetUp runs first because the rest builds on it.
    void SetUp() override {
        ServiceFixture::SetUp();
        UseShipped("Managers/AudioManager");
        audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        source = audio->audioSource.Get();
        ASSERT_NE(source, nullptr);
    }

    AudioManager* audio = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioManagerTest, MusicFollowsTheScreensInTheOrderMainJoinPlayJoinPlay) {
    void (AudioManager::*screens[])() = {&AudioManager::PlayMainClip, &AudioManager::PlayJoinClip,
                                         &AudioManager::PlayPlayClip, &AudioManager::PlayJoinClip,
                                         &AudioManager::PlayPlayClip};
    std::vector<std::string> heard;
    for (auto screen : screens) {
        // Counted afresh for each switch, so plays from start-up or earlier screens do not matter.
        int playsBefore = source->PlayCount();
        // Through std::invoke: GCC 12's vptr sanitizer misreads `(member->*operation)()` inside a
        // test body and stops the run with a false "member access within null pointer".
        std::invoke(screen, audio);
        // Each switch starts the tune from its beginning, looping.
        EXPECT_EQ(source->PlayCount(), playsBefore + 1);
        EXPECT_TRUE(source->loop);
        EXPECT_TRUE(source->IsPlaying());
        heard.push_back(source->clip.id);
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"main", "join", "play", "join", "play"}));
}

// Asking for the tune that is already playing is not ignored: the clip stays the same but the play
// count still goes up by one.
TEST_F(AudioManagerTest, CallingTheSameMusicTwiceRestartsIt) {
    audio->PlayPlayClip();
    int plays = source->PlayCount();
    audio->PlayPlayClip();
    EXPECT_EQ(source->PlayCount(), plays + 1);
    EXPECT_EQ(source->clip.id, "play");
}

// One row per effect, holding the method to call, the clip it must play and its volume. Fall and
// respawn play at 0.6, goal and eliminated at full volume.
struct EffectCase {
    const char* name;
    void (AudioManager::*play)();
    const char* clip;
    float volume;
};

class AudioEffectTest : public AudioManagerTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(AudioEffectTest, AnEffectPlaysOnceOverTheStageMusicAtItsVolume) {
    const EffectCase& effect = GetParam();
    audio->PlayPlayClip();
    int plays = source->PlayCount();

    std::invoke(effect.play, audio);

    // Fatal on purpose, since calling back() on an empty list would be undefined behaviour.
    ASSERT_EQ(source->OneShots().size(), 1u);
    EXPECT_EQ(source->OneShots().back().clip, effect.clip);
    EXPECT_FLOAT_EQ(source->OneShots().back().volume, effect.volume);
    // The music goes on untouched.
    EXPECT_EQ(source->clip.id, "play");
    EXPECT_TRUE(source->IsPlaying());
    // An unchanged count shows that the effect did not restart the tune, which the clip id alone
    // would not reveal.
    EXPECT_EQ(source->PlayCount(), plays);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, AudioEffectTest,
    ::testing::Values(EffectCase{"Goal", &AudioManager::PlayGoalClip, "goal", 1.0f},
                      EffectCase{"Eliminated", &AudioManager::PlayEliminatedClip, "eliminated", 1.0f},
                      EffectCase{"Fall", &AudioManager::PlayFallClip, "fall", 0.6f},
                      EffectCase{"Respawn", &AudioManager::PlayRespawnClip, "respawn", 0.6f}),
    [](const auto& info) { return std::string(info.param.name); });

// The second effect neither replaces nor drops the first; both stay listed in the order they were
// called.
TEST_F(AudioManagerTest, EffectsOverlapEachOther) {
    audio->PlayFallClip();
    audio->PlayRespawnClip();
    ASSERT_EQ(source->OneShots().size(), 2u);
    EXPECT_EQ(source->OneShots()[0].clip, "fall");
    EXPECT_EQ(source->OneShots()[1].clip, "respawn");
}

}  // namespace
}  // namespace scramble
