/*
 * Counts the app activations the manager sends to the offline social SDK at start-up, on resume
 * and when managers are duplicated or destroyed. Initialisation completes only when frames run, so
 * whether a test calls Frame() before or after an event decides which activations it sees.
 */
#include "services/FacebookManager.h"

#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

namespace scramble {
namespace {

class FacebookManagerTest : public testing::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseShipped("Managers/FacebookManager");
    }
    int Activations() { return sdk->OfflineSocial().ActivationCount(); }
};

TEST_F(FacebookManagerTest, StartUpSendsOneActivationOnceTheSdkHasInitialised) {
    ASSERT_NE(FacebookManager::Instance(), nullptr);
    EXPECT_EQ(Activations(), 0);
    Frames(3);
    EXPECT_TRUE(sdk->Social().IsInitialized());
    EXPECT_EQ(Activations(), 1);
}

// Calls pause and resume before any frame has run, so the SDK is not yet initialised and the
// resume is dropped, not queued: the total after the frame is 1, not 2.
TEST_F(FacebookManagerTest, AResumeBeforeTheSdkHasInitialisedSendsNothing) {
    FacebookManager* manager = FacebookManager::Instance();
    manager->OnApplicationPause(true);
    manager->OnApplicationPause(false);
    EXPECT_EQ(Activations(), 0);
    // The initialisation's own completion is what sends the start-up activation.
    Frame();
    EXPECT_EQ(Activations(), 1);
}

TEST_F(FacebookManagerTest, EachResumeSendsAnActivationAndPausingSendsNone) {
    FacebookManager* manager = FacebookManager::Instance();
    Frame();
    manager->OnApplicationPause(true);
    EXPECT_EQ(Activations(), 1);
    manager->OnApplicationPause(false);
    EXPECT_EQ(Activations(), 2);
    manager->OnApplicationPause(true);
    manager->OnApplicationPause(false);
    EXPECT_EQ(Activations(), 3);
}

// The second manager activates during Instantiate itself, before another frame, because the SDK is
// already initialised. It is gone within two frames, and its removal sends nothing more.
TEST_F(FacebookManagerTest, ASecondManagerOnAnInitialisedSdkSendsOneActivationAndRemovesItself) {
    // A Ref tests false once its object is destroyed, so the checks below can tell which manager
    // survived; a raw pointer could not.
    Ref<FacebookManager> first = FacebookManager::Instance();
    Frame();
    ASSERT_EQ(Activations(), 1);

    auto made = engine->Templates().Instantiate("Managers/FacebookManager");
    ASSERT_TRUE(made.Ok()) << made.Message();
    Ref<SceneObject> second = made.Value();
    EXPECT_EQ(Activations(), 2);
    Frames(2);

    EXPECT_FALSE(second) << "the second manager stays in the scene";
    EXPECT_TRUE(first) << "the first manager was removed instead";
    EXPECT_EQ(Activations(), 2);
}

TEST_F(FacebookManagerTest, ALookupAfterTheManagerWasDestroyedActivatesOnceAndLeavesNoManager) {
    FacebookManager* first = FacebookManager::Instance();
    Frame();
    scene().Destroy(first->Object());
    Frame();
    ASSERT_EQ(FacebookManager::Existing(), nullptr);

    // Called for its side effect: the lookup raises the total from 1 to 2, yet no manager remains
    // after the next frame. Existing() is used for the checks because it only looks.
    FacebookManager::Instance();
    Frame();

    EXPECT_EQ(Activations(), 2);
    EXPECT_EQ(FacebookManager::Existing(), nullptr);
}

}  // namespace
}  // namespace scramble
