/*
 * Drives an Animator through engine frames on a small hand-made graph and reads back its state,
 * trigger counts and pose weights. The graph is installed on the engine before the animator is
 * created, or left out to check the same calls without one. A bool set between frames takes effect
 * at the next frame, whereas a trigger changes the state within the call itself.
 */
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include "platform/anim/AnimatorGraph.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

// A made-up creature: it sits, walks while "Moving", spins while walking "Dizzy", and a "Hop"
// trigger hops for half a second before it sits again.
AnimatorGraph CreatureGraph() {
    AnimatorGraph g;
    g.states = {"Sit", "Walk", "Hop", "Spin"};
    g.triggers = {"Hop"};
    // The order of this list matters: Walk -> Sit must stand before Walk -> Spin, and Sit -> Walk
    // before Walk -> Spin, or the first test's two expectations change. The unconditional Hop row
    // leaves on its 0.5 s alone.
    g.transitions = {
        {"Walk", "Sit", AnimatorGraph::Condition{"Moving", false}, 0},
        {"Sit", "Walk", AnimatorGraph::Condition{"Moving", true}, 0},
        {"Walk", "Spin", AnimatorGraph::Condition{"Dizzy", true}, 0},
        {"Hop", "Sit", std::nullopt, 0.5f},
    };
    return g;
}

class AnimatorTest : public EngineFixture {
protected:
    Animator& MakeAnimator(bool withGraph = true) {
        if (withGraph) AnimatorGraphs::Install(*engine, CreatureGraph());
        return scene().CreateObject("Creature").AddComponent<Animator>();
    }
};

TEST_F(AnimatorTest, TransitionsAreTriedInListOrderEachAgainstTheStateAsItThenIs) {
    Animator& a = MakeAnimator();
    Frame();
    EXPECT_EQ(a.CurrentState(), "Sit") << "the graph's first state";
    a.SetBool("Moving", true);
    a.SetBool("Dizzy", true);
    Frame();
    EXPECT_EQ(a.CurrentState(), "Spin") << "Sit -> Walk, then Walk -> Spin in the same frame";

    a.Play("Walk");
    // "Dizzy" is still true, so both ways out of Walk hold here and only their order decides.
    a.SetBool("Moving", false);
    Frame();
    EXPECT_EQ(a.CurrentState(), "Sit") << "Walk -> Sit comes first; Walk -> Spin no longer applies";
}

TEST_F(AnimatorTest, ATriggerEntersItsStateAndATimedExitWaitsItsSeconds) {
    Animator& a = MakeAnimator();
    Frame();
    a.SetTrigger("Sit");  // a state, but no trigger
    a.SetTrigger("Hop");
    EXPECT_EQ(a.CurrentState(), "Hop");
    EXPECT_EQ(a.TriggerCount("Hop"), 1);
    EXPECT_EQ(a.TriggerCount("Sit"), 0);
    Frames(24);
    EXPECT_EQ(a.CurrentState(), "Hop") << "0.4 s in";
    EXPECT_GT(a.PoseWeight(2), 0.9f) << "the hop's slot is its index";
    EXPECT_LT(a.PoseWeight(0), 0.1f);
    // 24 + 7 = 31 frames at 60 a second is about 0.517 s, just past the 0.5 s exit, so Sit can be
    // no more than about a frame old.
    Frames(7);
    EXPECT_EQ(a.CurrentState(), "Sit") << "out after 0.5 s";
    EXPECT_LT(a.StateTime(), 0.02f);
    EXPECT_EQ(a.PoseWeight(7), 0.0f) << "a slot past the states";
}

TEST_F(AnimatorTest, AnAnimatorWithoutAGraphKeepsItsStateAndWeighsSlotZero) {
    Animator& a = MakeAnimator(false);
    a.Play("Walk");
    a.SetBool("Moving", false);
    a.SetTrigger("Hop");
    // 40 frames is about 0.67 s, longer than the hop's exit time in the other tests.
    Frames(40);
    EXPECT_EQ(a.CurrentState(), "Walk");
    EXPECT_EQ(a.TriggerCount("Hop"), 0);
    EXPECT_FLOAT_EQ(a.PoseWeight(0), 1.0f);
    EXPECT_EQ(a.PoseWeight(1), 0.0f);
}

}  // namespace
}  // namespace scramble::testing
