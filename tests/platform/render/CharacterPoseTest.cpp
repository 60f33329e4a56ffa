/*
 * Checks how an animator's state becomes limb angles, lean and bob, and how a held fall is
 * recognised as landed. Each pose test puts an Animator in the fixture's scene, changes its state,
 * steps frames and samples CharacterPose::Of, keeping earlier samples to compare with later ones.
 * The landing tests also feed LandingWatch heights and times by hand, and its result goes back
 * into Of as the second argument. Frames must be stepped after a state change, since poses blend
 * in over time.
 */
#include "platform/render/gl/CharacterPose.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/anim/Animator.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

class CharacterPoseTest : public EngineFixture {
protected:
    Animator& MakeAnimator() {
        SceneObject& o = scene().CreateObject("Body");
        return o.AddComponent<Animator>();
    }
    // The largest single difference counts, not the sum. Bob is scaled by 100 to weigh against the
    // angles: a bob change of 0.4 counts as much as a limb turned by 40.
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
    // The widest value over all frames is kept because swinging legs pass each other, and a single
    // sample could catch them close together.
    float widestStride = 0;
    for (int i = 0; i < 60; ++i) {
        Frame();
        CharacterPose p = CharacterPose::Of(anim);
        widestStride = std::max(widestStride, std::fabs(p.legL.x - p.legR.x));
        // Legs and arms swing in opposition.
        if (std::fabs(p.legL.x) > 10) {
            // Opposite signs give a negative product, such as 30 * -20 = -600. Frames with the leg
            // within 10 of upright are skipped, as the signs may be changing there.
            EXPECT_LT(p.legL.x * p.armL.x, 0) << "frame " << i;
        }
    }
    EXPECT_GT(widestStride, 50.0f);
    EXPECT_GT(CharacterPose::Of(anim).lean, 5.0f) << "runners lean into the run";

    anim.Play("Excited");
    Frames(40);
    CharacterPose excited = CharacterPose::Of(anim);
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
    EXPECT_LT(Gap(before, after), 40.0f) << "one frame moves only part of the way";
    Frames(60);
    EXPECT_GT(Gap(before, CharacterPose::Of(anim)), 90.0f) << "and the new pose arrives";
}

TEST_F(CharacterPoseTest, OnlyTheNamedLimbsTurn) {
    EXPECT_EQ(CharacterPose::PartOf("ArmL"), CharacterPose::Part::ArmL);
    EXPECT_EQ(CharacterPose::PartOf("LegR"), CharacterPose::Part::LegR);
    EXPECT_EQ(CharacterPose::PartOf("Head"), CharacterPose::Part::Body);
    EXPECT_EQ(CharacterPose::PartOf("Accessory"), CharacterPose::Part::Body);
    CharacterPose p;
    p.armL = {0, 0, -90};
    // Turning (0, -1, 0) by -90 about z gives (-1, 0, 0).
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
    double t = 0;
    float y = 4;
    float landed = 1;
    for (int i = 0; i < 21; ++i, t += 1.0 / 60) {  // the drop
        Frame();
        // Falls 0.2 a frame, from 4 at i = 0 to 0 at i = 20. The last pass is already at floor
        // height yet must still read as falling.
        y = 4 - 4 * float(i) / 20;
        landed = watch.Landed(anim, y, std::nullopt, t);
        EXPECT_LT(landed, 0.05f) << "frame " << i << ": still coming down";
    }
    CharacterPose flailing = CharacterPose::Of(anim, landed);
    EXPECT_LT(flailing.armL.z, -90.0f) << "arms up during the fall";
    // t runs on from the drop, so the watch sees one unbroken timeline.
    for (int i = 0; i < 60; ++i, t += 1.0 / 60) {  // a second on the floor
        Frame();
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
    // Stepping advances all three animators: by the first check standing has been falling for 121
    // frames, thrown for 61 and fresh for 1.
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
    // Sinks 0.24 a second, against 12 a second in the drop test.
    for (int i = 1; i <= 30; ++i) landed = watch.Landed(standing, -0.004f * float(i), std::nullopt, 5.0 + i / 60.0);
    EXPECT_GT(landed, 0.99f);
    // Forgotten after a second unseen: seen again later it is judged afresh.
    watch.Forget(7.0);
    // The same animator read 0 at 5.0; without the forgotten history and the velocity argument,
    // its long-held state now counts as landed.
    EXPECT_EQ(watch.Landed(thrown, 0, std::nullopt, 7.0), 1.0f);
}

}  // namespace
}  // namespace scramble::testing
