// The see-saw on its real hinge: stiff while occupied, level two seconds after the last one left,
// unless a bot steps on first.
#include <cmath>

#include "ObstacleCourse.h"
#include "bots/EnemyObject.h"
#include "obstacles/SeeSawObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerObject.h"

namespace scramble::testing {
namespace {

class SeeSawObjectTest : public ObstacleCourse {
protected:
    void SetUp() override {
        ObstacleCourse::SetUp();
        SceneObject& o = Spawn("Obstacles/SeeSaw", {0, 3, 0});
        seeSaw = o.GetComponent<SeeSawObject>();
        body = o.GetComponent<Rigidbody>();
        Frame();
    }
    /// Turns the board to about `degrees` on its hinge and lets it rest there.
    void Tilt(float degrees) {
        body->SetAngularVelocity({degrees * 2, 0, 0});
        Simulate(0.5f);
        body->SetAngularVelocity({});
        Frame();
    }
    /// Feet on the board, `z` along it from the hinge.
    static Vec3 OnBoard(float z) { return {0, 3.3f, z}; }

    SeeSawObject* seeSaw = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(SeeSawObjectTest, TheHingeIsFoundAndTheStandStaysStillOutsideTheBoard) {
    ASSERT_NE(seeSaw->hinge, nullptr);
    EXPECT_EQ(seeSaw->hinge, seeSaw->Object().GetComponent<HingeJoint>());
    Transform* stand = scene().Find("Stand") ? &scene().Find("Stand")->transform : nullptr;
    ASSERT_NE(stand, nullptr);
    EXPECT_FALSE(stand->IsChildOf(seeSaw->GetTransform()));
    Vec3 before = stand->Position();
    Tilt(20);
    EXPECT_GT(std::abs(seeSaw->HingeAngle()), 10.0f);
    EXPECT_EQ(stand->Position(), before);
}

TEST_F(SeeSawObjectTest, AnyBodyOnItMakesItStiffAndLeavingStartsTheLevellingCountdown) {
    // An untagged crate counts as much as a contestant.
    SceneObject& crate = scene().CreateObject("Crate");
    crate.transform.SetPosition({0, 3.8f, 2});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    ASSERT_TRUE(RunUntil([&] { return !seeSaw->seeSawObjectList.empty(); }, 2));
    EXPECT_EQ(body->angularDrag, SeeSawObject::kOccupiedAngularDrag);
    scene().Destroy(crate);
    Frames(2);
    EXPECT_TRUE(seeSaw->seeSawObjectList.empty());
    EXPECT_EQ(body->angularDrag, SeeSawObject::kFreeAngularDrag);
    EXPECT_NEAR(seeSaw->timer, 2.0f, 2 * kFrame);
}

TEST_F(SeeSawObjectTest, LeftByItsLastBodyItLevelsItselfTwoSecondsLaterOverTwoSeconds) {
    // Past the levelling that follows the see-saw's appearance.
    Simulate(4.5f);
    Tilt(20);
    PlayerObject& player = AddPlayer(OnBoard(-2));
    ASSERT_TRUE(RunUntil([&] { return !seeSaw->seeSawObjectList.empty(); }, 2));
    float tilted = seeSaw->HingeAngle();
    ASSERT_GT(std::abs(tilted), 8.0f);
    Teleport(player, {10, 0, 0});
    Frame();
    ASSERT_TRUE(seeSaw->seeSawObjectList.empty());
    Simulate(1.9f);
    EXPECT_FALSE(engine().GetTweens().IsTweening(seeSaw->Object()));
    Simulate(0.2f);
    EXPECT_TRUE(engine().GetTweens().IsTweening(seeSaw->Object()));
    Simulate(2.1f);
    EXPECT_NEAR(seeSaw->HingeAngle(), 0.0f, 0.5f);
    Simulate(1.0f);
    EXPECT_NEAR(seeSaw->HingeAngle(), 0.0f, 0.5f) << "and it stays level";
    EXPECT_EQ(seeSaw->timer, -1.0f);
}

TEST_F(SeeSawObjectTest, ABotSteppingOnStopsThePendingLevellingAndEndsItsWait) {
    Simulate(4.5f);
    Tilt(10);
    PlayerObject& player = AddPlayer(OnBoard(-2));
    ASSERT_TRUE(RunUntil([&] { return !seeSaw->seeSawObjectList.empty(); }, 2));
    Teleport(player, {10, 0, 0});
    Frames(2);
    ASSERT_EQ(seeSaw->timer > 0, true);
    std::vector<Ref<SeeSawObject>> waitingFor{seeSaw};
    // Near the hinge, where the tilted board does not slide it off.
    EnemyObject& bot = AddBot(OnBoard(0.3f));
    bot.seeSawObjects = &waitingFor;
    ASSERT_TRUE(RunUntil([&] { return !seeSaw->seeSawObjectList.empty(); }, 1.5f));
    EXPECT_EQ(bot.seeSawObjects, nullptr);
    EXPECT_EQ(seeSaw->timer, -1.0f);
    bool levelled = false;
    for (int i = 0; i < 240; ++i) {
        Frame();
        levelled |= engine().GetTweens().IsTweening(seeSaw->Object());
    }
    EXPECT_FALSE(levelled);
    EXPECT_FALSE(seeSaw->seeSawObjectList.empty()) << "the bot is still on it";
}

TEST_F(SeeSawObjectTest, ThePlayerSteppingOnDoesNotStopTheLevelling) {
    Tilt(20);
    // The countdown from activation is still running; the player arrives within it.
    AddPlayer(OnBoard(2));
    ASSERT_TRUE(RunUntil([&] { return !seeSaw->seeSawObjectList.empty(); }, 1.5f));
    EXPECT_GT(seeSaw->timer, 0.0f);
    EXPECT_TRUE(RunUntil([&] { return engine().GetTweens().IsTweening(seeSaw->Object()); }, 2));
}

TEST_F(SeeSawObjectTest, ABotThatDropsOutOnTheBoardLeavesItFreeToLevel) {
    Simulate(4.5f);
    EnemyObject& bot = AddBot(OnBoard(0.3f));
    ASSERT_TRUE(RunUntil([&] { return !seeSaw->seeSawObjectList.empty(); }, 1.5f));
    ASSERT_EQ(seeSaw->timer, -1.0f);
    // Its collider goes with it, and so does its contact: the board is empty again.
    bot.Object().SetActive(false);
    EXPECT_TRUE(seeSaw->seeSawObjectList.empty());
    EXPECT_EQ(body->angularDrag, SeeSawObject::kFreeAngularDrag);
    EXPECT_NEAR(seeSaw->timer, 2.0f, 1e-4f);
    EXPECT_TRUE(RunUntil([&] { return engine().GetTweens().IsTweening(seeSaw->Object()); }, 2.1f));
}

}  // namespace
}  // namespace scramble::testing
