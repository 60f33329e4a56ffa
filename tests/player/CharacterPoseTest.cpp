/*
 * Steps an engine frame by frame, drives an Animator into its states and checks the limb angles
 * that CharacterPose derives from it. LandingWatch is tested with heights, velocities and times
 * passed in by hand, and its result goes back into CharacterPose::Of to bring a fallen figure
 * upright. The CharacterPoserTest cases go through the renderer's hook instead, on a figure with
 * named child objects, and compare the FigurePose it fills in. Time matters throughout: how long a
 * state has been held, and when a figure was last seen, decide whether it counts as falling.
 */
#include "player/CharacterPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "player/CharacterPoser.h"
#include "player/FigureAnimation.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

class CharacterPoseTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        InstallFigureAnimation(*engine);
    }
    Animator& MakeAnimator() {
        SceneObject& o = scene().CreateObject("Body");
        return o.AddComponent<Animator>();
    }
    // The largest single difference between two poses, so one limb that jumps is enough to show.
    // Limb turns and lean are in degrees; bob is scaled by 100 to weigh in beside them, so a
    // change of 0.4 counts like 40 degrees.
    static float Gap(const CharacterPose& a, const CharacterPose& b) {
        auto d = [](Vec3 x, Vec3 y) { return (x - y).Length(); };
        return std::max({d(a.armL, b.armL), d(a.armR, b.armR), d(a.legL, b.legL), d(a.legR, b.legR),
                         std::fabs(a.lean - b.lean), std::fabs(a.bob - b.bob) * 100});
    }
};

TEST_F(CharacterPoseTest, EachStateHasItsOwnPose) {
    Animator& anim = MakeAnimator();
    Frames(60);
    CharacterPose idle = CharacterPose::Of(anim);
    EXPECT_LT(std::fabs(idle.legL.x), 1.0f) << "standing still";

    anim.SetBool("IsRunning", true);
    // The widest of many frames is taken because the legs pass each other in every stride, and a
    // single frame could catch them side by side.
    float widestStride = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        CharacterPose p = CharacterPose::Of(anim);
        widestStride = std::max(widestStride, std::fabs(p.legL.x - p.legR.x));
        // Legs and arms swing in opposition.
        if (std::fabs(p.legL.x) > 10) {
            // Opposite signs give a negative product, say 20 * -15 = -300. Frames with the leg
            // within 10 degrees of upright are skipped, as the signs mean little near the
            // crossing.
            EXPECT_LT(p.legL.x * p.armL.x, 0) << "frame " << i;
        }
    }
    EXPECT_GT(widestStride, 50.0f);
    EXPECT_GT(CharacterPose::Of(anim).lean, 5.0f) << "runners lean into the run";

    anim.Play("Excited");
    Frames(40);
    CharacterPose excited = CharacterPose::Of(anim);
    // The arms mirror each other, so raising the left one is negative about z and the right one
    // positive. 90 degrees is straight out to the side, and beyond that the arm points upwards.
    EXPECT_LT(excited.armL.z, -90.0f) << "both arms up";
    EXPECT_GT(excited.armR.z, 90.0f);

    anim.SetTrigger("Falling");
    Frames(40);
    CharacterPose falling = CharacterPose::Of(anim);
    EXPECT_LT(falling.lean, -5.0f) << "leaning back while falling";
    EXPECT_LT(falling.armL.z, -90.0f);
}

TEST_F(CharacterPoseTest, SwitchingStatesBlendsWithoutAJump) {
    Animator& anim = MakeAnimator();
    Frames(30);
    CharacterPose before = CharacterPose::Of(anim);
    anim.Play("Excited");
    Frame();
    CharacterPose after = CharacterPose::Of(anim);
    // The two limits work together: the full change is above 90, so staying under 40 after one
    // frame shows that the pose is blended and not switched.
    EXPECT_LT(Gap(before, after), 40.0f) << "one frame moves only part of the way";
    Frames(60);
    EXPECT_GT(Gap(before, CharacterPose::Of(anim)), 90.0f) << "and the new pose arrives";
}

TEST_F(CharacterPoseTest, OnlyTheNamedLimbsTurn) {
    EXPECT_EQ(CharacterPose::PartOf("ArmL"), CharacterPose::Part::ArmL);
    EXPECT_EQ(CharacterPose::PartOf("LegR"), CharacterPose::Part::LegR);
    // Names other than the four limbs fall back to Body, and the last check below shows that Body
    // gets no limb rotation.
    EXPECT_EQ(CharacterPose::PartOf("Head"), CharacterPose::Part::Body);
    EXPECT_EQ(CharacterPose::PartOf("Accessory"), CharacterPose::Part::Body);
    CharacterPose p;
    p.armL = {0, 0, -90};
    // An arm hangs along (0, -1, 0). Turning it by -90 about z gives x = -sin(-90) * -1 = -1 and y
    // = 0.
    Vec3 hanging = p.LimbRotation(CharacterPose::Part::ArmL) * Vec3{0, -1, 0};
    EXPECT_NEAR(hanging.x, -1.0f, 1e-4f) << "a left arm turned -90 about z points out to the left";
    EXPECT_EQ(p.LimbRotation(CharacterPose::Part::Body), Quat::Identity());
}

// The joining screen's drop: "Falling" fired, the figure tweened down for 0.35 s, then standing on
// the floor with the state still "Falling".
TEST_F(CharacterPoseTest, AFallThatHasLandedStandsAgainWhileTheStateIsHeld) {
    Animator& anim = MakeAnimator();
    Frames(2);
    anim.SetTrigger("Falling");
    LandingWatch watch;
    // Shared by both loops, so the watch sees one unbroken run of time from the drop to the floor.
    double t = 0;
    float y = 4;
    float landed = 1;
    for (int i = 0; i < 21; ++i, t += 1.0 / 60) {  // the drop
        Frame();
        // Falls 0.2 per frame, from 4 at frame 0 to 0 at frame 20. Even on that last frame the
        // figure has only just stopped moving, so it must not count as landed yet.
        y = 4 - 4 * float(i) / 20;
        landed = watch.Landed(anim, y, std::nullopt, t);
        EXPECT_LT(landed, 0.05f) << "frame " << i << ": still coming down";
    }
    CharacterPose flailing = CharacterPose::Of(anim, landed);
    EXPECT_LT(flailing.armL.z, -90.0f) << "arms up during the fall";
    for (int i = 0; i < 60; ++i, t += 1.0 / 60) {  // a second on the floor
        Frame();
        // The height now stays at 0, and standing still while the state is held is what brings the
        // value up to 1.
        landed = watch.Landed(anim, 0, std::nullopt, t);
    }
    EXPECT_EQ(anim.CurrentState(), "Falling") << "the game's state is left alone";
    EXPECT_GT(landed, 0.99f);
    CharacterPose standing = CharacterPose::Of(anim, landed);
    EXPECT_GT(standing.armL.z, -20.0f) << "arms down once on the floor";
    EXPECT_GT(standing.lean, -2.0f);
}

TEST_F(CharacterPoseTest, FirstSightOfAFallTellsAnOldOneFromAFreshOrThrownOne) {
    Animator& standing = MakeAnimator();
    Animator& fresh = MakeAnimator();
    Animator& thrown = MakeAnimator();
    standing.Play("Falling");
    // When the watch first looks, standing has been in its fall for about 120 frames, thrown for
    // 60 and fresh for one. So thrown is an old fall too, and its velocity is what sets it apart.
    Frames(60);
    thrown.Play("Falling");
    Frames(60);
    fresh.Play("Falling");
    Frame();
    LandingWatch watch;
    EXPECT_EQ(watch.Landed(standing, 0, std::nullopt, 5.0), 1.0f) << "an old fall, not moving: landed";
    EXPECT_EQ(watch.Landed(fresh, 0, std::nullopt, 5.0), 0.0f) << "just fired: falling";
    EXPECT_EQ(watch.Landed(thrown, 0, Vec3{0, 0.1f, 5}, 5.0), 0.0f) << "a body pushed off its stand: falling";
    // Standing on a platform that sinks slowly is no fall.
    float landed = 1;
    // Sinks 0.004 per frame, 0.24 a second, against 12 a second in the drop tested above.
    for (int i = 1; i <= 30; ++i)
        landed = watch.Landed(standing, -0.004f * float(i), std::nullopt, 5.0 + i / 60.0);
    EXPECT_GT(landed, 0.99f);
    // Forgotten after a second unseen: seen again later it is judged afresh.
    watch.Forget(7.0);
    // Last seen at 5.0 and judged to be falling. Two seconds later, without a velocity, the same
    // old fall is read as landed at first sight.
    EXPECT_EQ(watch.Landed(thrown, 0, std::nullopt, 7.0), 1.0f);
}

// The renderer's hook, as the game answers it: a costume body with limbs and a head.
class CharacterPoserTest : public CharacterPoseTest {
protected:
    // The limbs are direct children found by name, and the head and accessory are there to show
    // that other parts are left alone.
    SceneObject& MakeFigure(Transform* parent = nullptr) {
        SceneObject& root = scene().CreateObject("Body", parent);
        root.AddComponent<Animator>();
        for (const char* part : {"ArmL", "ArmR", "LegL", "LegR", "Head", "Accessory"})
            scene().CreateObject(part, &root.transform);
        return root;
    }
    static SceneObject& Child(SceneObject& root, std::string_view name) {
        for (Transform* c : root.transform.Children())
            if (c->Object().name == name) return c->Object();
        // Throws instead of returning null, so a misspelt name in a test ends it with a clear
        // message.
        throw std::runtime_error("no child " + std::string(name));
    }
    /// Asks the poser as the renderer does, with the figure drawn where it stands.
    bool Pose(SceneObject& root, FigurePose& pose) {
        FigureToPose figure{*root.GetComponent<Animator>(), root, root.transform.Position(),
                            engine->GetTime().time};
        return poser.Pose(figure, pose);
    }
    // One poser serves the whole test, so what it learns about a figure in one frame is there in
    // the next.
    CharacterPoser poser;
};

TEST_F(CharacterPoserTest, TheHookTurnsTheFourLimbsAndPlacesTheBodyAsThePoseSays) {
    SceneObject& root = MakeFigure();
    root.GetComponent<Animator>()->SetBool("IsRunning", true);
    Frames(30);
    // The pose writes its turns into this container, which therefore has to be declared first and
    // outlive it.
    FigurePose::Turns turns;
    FigurePose pose(turns);
    ASSERT_TRUE(Pose(root, pose));
    // No frame is stepped between the hook and this line, so the animator is in the same state and
    // the rotations can be compared exactly.
    CharacterPose expected = CharacterPose::Of(*root.GetComponent<Animator>());
    EXPECT_EQ(turns.size(), 4u) << "only the arms and legs turn";
    ASSERT_NE(pose.TurnOf(Child(root, "ArmL")), nullptr);
    EXPECT_EQ(*pose.TurnOf(Child(root, "ArmL")), expected.LimbRotation(CharacterPose::Part::ArmL));
    ASSERT_NE(pose.TurnOf(Child(root, "LegR")), nullptr);
    EXPECT_EQ(*pose.TurnOf(Child(root, "LegR")), expected.LimbRotation(CharacterPose::Part::LegR));
    EXPECT_EQ(pose.TurnOf(Child(root, "Head")), nullptr);
    EXPECT_EQ(pose.TurnOf(Child(root, "Accessory")), nullptr);
    EXPECT_EQ(pose.bodyRotation, expected.BodyRotation()) << "the runner's lean";
    EXPECT_GT(pose.bodyScale.y, 1.0f) << "stretched in its stride";
    // The width is squared to stand for both horizontal axes: a height of 1.1 needs a width of
    // about 0.953.
    EXPECT_NEAR(pose.bodyScale.x * pose.bodyScale.x * pose.bodyScale.y, 1.0f, 1e-4f) << "keeping its volume";
}

// The contestant's rigid body sits on the character object above the costume body: a figure thrown
// about keeps flailing, the same figure at rest in an old fall stands.
TEST_F(CharacterPoserTest, AThrownContestantsBodyKeepsItsFigureFlailing) {
    SceneObject& character = scene().CreateObject("Character");
    character.transform.SetPosition({0, 50, 0});
    // Without gravity the body moves only by the velocity set below, not by a fall of its own.
    character.AddComponent<Rigidbody>().useGravity = false;
    character.AddComponent<SphereCollider>();
    SceneObject& thrown = MakeFigure(&character.transform);
    SceneObject& resting = MakeFigure();
    for (SceneObject* f : {&thrown, &resting}) f->GetComponent<Animator>()->Play("Falling");
    // Lets both falls grow old, so that the state's age alone would have both figures standing.
    Frames(60);
    character.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    Frames(2);
    for (int i = 0; i < 30; ++i) {
        FigurePose::Turns turns;
        FigurePose pose(turns);
        Pose(thrown, pose);
        Pose(resting, pose);
        // Called once per frame after both figures have been posed, with the time they were posed
        // at.
        poser.FrameDrawn(engine->GetTime().time);
        Frame();
    }
    // The height of the arm's direction after its turn: -1 hangs straight down, 0 is level and 1
    // points straight up. Above 0.3 is at least 17 degrees over level, and below -0.8 is within 37
    // degrees of hanging.
    auto armUp = [&](SceneObject& root) {
        FigurePose::Turns turns;
        FigurePose pose(turns);
        Pose(root, pose);
        return (*pose.TurnOf(Child(root, "ArmL")) * Vec3{0, -1, 0}).y;
    };
    EXPECT_GT(armUp(thrown), 0.3f) << "flailing with the arm up";
    EXPECT_LT(armUp(resting), -0.8f) << "standing with the arm down";
}

}  // namespace
}  // namespace scramble::testing
