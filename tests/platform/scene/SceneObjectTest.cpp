/*
 * Runs small components through an engine's scene and checks when their hooks fire, when
 * destruction takes effect, and how activation, parenting, lookup and game time behave. Each Probe
 * appends "label:hook" to one event list, owned by the fixture and reached through a global
 * pointer that SetUp must set before the first Probe exists. Tests build objects, often clear the
 * events that building caused, step the engine, then compare what was logged, order included. The
 * last suite applies a table of hierarchy changes and checks that the scene's stamp moves with
 * each.
 */
#include <gtest/gtest.h>

#include "platform/scene/ComponentRegistry.h"
#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// Global because probes are created by AddComponent and know nothing of the fixture. The hooks
// write through it without a null check.
std::vector<std::string>* gEvents = nullptr;

class Probe : public Component {
public:
    // The default label serves tests with a single probe; tests with several pass names to tell
    // the events apart.
    explicit Probe(std::string l = "probe") : label(std::move(l)) {}
    std::string label;
    void Awake() override { gEvents->push_back(label + ":awake"); }
    void OnEnable() override { gEvents->push_back(label + ":enable"); }
    void Start() override { gEvents->push_back(label + ":start"); }
    void Update() override { gEvents->push_back(label + ":update"); }
    void OnDisable() override { gEvents->push_back(label + ":disable"); }
    void OnDestroy() override { gEvents->push_back(label + ":destroy"); }
};

/// Deactivates and destroys others from inside the update walk.
class Saboteur : public Component {
public:
    // Both pointers are orders for one frame: Update clears each after acting on it, so a later
    // frame neither touches the destroyed victim nor spawns again.
    SceneObject* victim = nullptr;
    SceneObject* spawnParent = nullptr;
    void Update() override {
        if (victim) {
            // Deactivation is felt at once, in the middle of the walk, while Destroy just marks
            // the object until the frame ends.
            victim->SetActive(false);
            GetEngine().GetScene().Destroy(*victim);
            victim = nullptr;
        }
        if (spawnParent) {
            auto& o = GetEngine().GetScene().CreateObject("spawned", &spawnParent->transform);
            o.AddComponent<Probe>("spawned");
            spawnParent = nullptr;
        }
    }
};

/// Looks, in its creation step, for the first active Probe of the scene.
class Seeker : public Component {
public:
    bool found = false;
    // The answer is fixed at the moment of waking; a Probe that becomes active later does not
    // change it.
    void Awake() override { found = !GetEngine().GetScene().FindObjectsOfType<Probe>().empty(); }
};

class SceneObjectTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gEvents = &events;
    }
    std::vector<std::string> events;
};

TEST_F(SceneObjectTest, HooksRunInTheirDocumentedOrder) {
    auto& o = scene().CreateObject("a");
    o.AddComponent<Probe>();
    // On an active object, awake and enable run inside AddComponent, before any frame. Start waits
    // for the first frame and runs once, ahead of that frame's update.
    EXPECT_EQ(events, (std::vector<std::string>{"probe:awake", "probe:enable"}));
    Frame();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"probe:awake", "probe:enable", "probe:start", "probe:update",
                                                "probe:update"}));
}

TEST_F(SceneObjectTest, DeactivatingAParentDisablesEveryActiveDescendantOnce) {
    auto& parent = scene().CreateObject("parent");
    auto& child = scene().CreateObject("child", &parent.transform);
    auto& hidden = scene().CreateObject("hidden", &parent.transform);
    // Hidden before its Probe is added, so that Probe's awake is held back until the object first
    // becomes active.
    hidden.SetActive(false);
    child.AddComponent<Probe>("child");
    hidden.AddComponent<Probe>("hidden");
    events.clear();
    parent.SetActive(false);
    EXPECT_EQ(events, std::vector<std::string>{"child:disable"});
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The object's own flag survives the parent's deactivation, which is how reactivating the
    // parent knows to bring this child back and leave the hidden one alone.
    EXPECT_TRUE(child.ActiveSelf());
    events.clear();
    parent.SetActive(true);
    // The hidden child stays inactive and has never woken.
    EXPECT_EQ(events, std::vector<std::string>{"child:enable"});
    hidden.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"child:enable", "hidden:awake", "hidden:enable"}));
}

TEST_F(SceneObjectTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& o = scene().CreateObject("doomed");
    o.AddComponent<Probe>();
    // Turns false once the object is gone. After the frame the plain reference o must not be used,
    // so the checks go through this.
    Ref<SceneObject> ref(&o);
    scene().Destroy(o);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(o.IsDestroyPending());
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(events.back(), "probe:destroy");
}

TEST_F(SceneObjectTest, DestroyAfterADelayWaitsForGameTime) {
    auto& o = scene().CreateObject("effect");
    Ref<SceneObject> ref(&o);
    scene().Destroy(o, 5);
    // The two steps end at 4.9 and 5.1 seconds, on either side of the delay of 5, so the result
    // does not hang on which frame meets the deadline exactly.
    Simulate(4.9f);
    EXPECT_TRUE(ref);
    Simulate(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneObjectTest, UpdateWalkSurvivesObjectsRemovedAndAddedDuringIt) {
    // Created before b so that its Saboteur updates first; in the other order b would have had its
    // update before being removed.
    auto& a = scene().CreateObject("a");
    auto& b = scene().CreateObject("b");
    auto& sab = a.AddComponent<Saboteur>();
    b.AddComponent<Probe>("b");
    sab.victim = &b;
    sab.spawnParent = &a;
    events.clear();
    Frame();
    // b was deactivated before its turn: no update; the spawned component waits for the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"b:start", "b:disable", "spawned:awake", "spawned:enable",
                                                "b:destroy"}));
    events.clear();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"spawned:start", "spawned:update"}));
}

TEST_F(SceneObjectTest, ReparentingKeepsOrResetsTheWorldPlacement) {
    auto& parent = scene().CreateObject("parent");
    parent.transform.SetPosition({10, 0, 0});
    // The parent is both moved and turned, so keeping the world placement and keeping the local
    // one give clearly different numbers.
    parent.transform.SetEulerAngles({0, 90, 0});
    auto& a = scene().CreateObject("a");
    a.transform.SetPosition({1, 2, 3});
    // With true the world position stays (1, 2, 3) and the local one is recomputed; with false,
    // below, the local numbers stay and the world position moves.
    a.transform.SetParent(&parent.transform, true);
    EXPECT_NEAR(a.transform.Position().x, 1, 1e-4);
    EXPECT_NEAR(a.transform.Position().z, 3, 1e-4);
    auto& b = scene().CreateObject("b");
    b.transform.SetPosition({1, 2, 3});
    b.transform.SetParent(&parent.transform, false);
    EXPECT_NEAR(b.transform.LocalPosition().x, 1, 1e-6);
    // Local (1, 2, 3) under a parent turned 90 degrees about y lands at (10 + 3, 2, -1).
    EXPECT_NEAR(b.transform.Position().x, 13, 1e-4);
    EXPECT_NEAR(b.transform.Position().z, -1, 1e-4);
    EXPECT_EQ(parent.transform.ChildCount(), 2u);
    // Children keep the order in which they were attached: a is at 0, b at 1.
    EXPECT_EQ(parent.transform.GetChild(1), &b.transform);
}

TEST_F(SceneObjectTest, FindSkipsInactiveAndFindsComponentsByKind) {
    auto& a = scene().CreateObject("My Character");
    auto& b = scene().CreateObject("Other");
    b.AddComponent<Probe>();
    EXPECT_EQ(scene().Find("My Character"), &a);
    a.SetActive(false);
    EXPECT_EQ(scene().Find("My Character"), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Probe>(), b.GetComponent<Probe>());
    EXPECT_EQ(scene().FindObjectOfType<Saboteur>(), nullptr);
}

TEST_F(SceneObjectTest, DisabledComponentSkipsUpdatesButItsObjectStaysActive) {
    auto& o = scene().CreateObject("o");
    auto& p = o.AddComponent<Probe>();
    // Gets start and the first update out of the way, so that the cleared list can receive only
    // what disabling causes.
    Frame();
    events.clear();
    p.SetEnabled(false);
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"probe:disable"});
    EXPECT_TRUE(o.ActiveInHierarchy());
}

TEST_F(SceneObjectTest, SimulatingAPausedGameEndsAfterTheSameRealTime) {
    engine->GetTime().timeScale = 0;
    // Game time stands still at scale 0, so a loop waiting for game seconds would never end; here
    // 0.5 unscaled seconds pass instead.
    Simulate(0.5f);
    EXPECT_DOUBLE_EQ(engine->GetTime().time, 0.0);
    EXPECT_NEAR(engine->GetTime().unscaledTime, 0.5, kFrame);
    engine->GetTime().timeScale = 0.5f;
    // At half speed the same call still advances game time by 0.5, which takes about one unscaled
    // second. The tolerance is one frame because time moves in whole frames.
    Simulate(0.5f);
    EXPECT_NEAR(engine->GetTime().time, 0.5, kFrame);
}

TEST_F(SceneObjectTest, ActivatingAHierarchyMakesAllOfItActiveBeforeTheFirstCreationStep) {
    // The player's controller looks up the main camera in its creation step, and the camera may come
    // after it in the scene.
    auto& root = scene().CreateObject("root");
    // Inactive from the start, so nothing below wakes while the hierarchy is being built.
    root.SetActive(false);
    auto& first = scene().CreateObject("first", &root.transform);
    // The seeker sits before the Probe in the hierarchy. Waking objects one by one as they turn
    // active would run its search while second was still inactive.
    auto& seeker = first.AddComponent<Seeker>();
    auto& second = scene().CreateObject("second", &root.transform);
    second.AddComponent<Probe>("later");
    root.SetActive(true);
    EXPECT_TRUE(seeker.found);
    EXPECT_EQ(events, (std::vector<std::string>{"later:awake", "later:enable"}));
}

TEST_F(SceneObjectTest, AnObjectACreationStepHidesIsNotWokenByTheSameActivation) {
    auto& root = scene().CreateObject("root");
    root.SetActive(false);
    auto& hider = scene().CreateObject("hider", &root.transform);
    auto& later = scene().CreateObject("later", &root.transform);
    later.AddComponent<Probe>("later");
    struct Hider : Component {
        SceneObject* target = nullptr;
        void Awake() override { target->SetActive(false); }
    };
    // The target is set after AddComponent returns. That works because root is inactive: on an
    // active object Awake would already have run, with a null target.
    hider.AddComponent<Hider>().target = &later;
    // Hider wakes first and hides its sibling, which this same activation was about to wake. The
    // sibling's state must therefore be looked at again just before its turn.
    root.SetActive(true);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(later.ActiveInHierarchy());
    // The skipped awake is postponed, not lost: it runs on the next activation, before enable.
    later.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"later:awake", "later:enable"}));
}

// A walk of the hierarchy kept while the scene's hierarchy stamp stands must be redone after each of
// these changes: every one of them changes what the walk finds.
struct HierarchyChange {
    // Becomes part of the test's name, so it must be unique and hold just letters, digits or
    // underscores.
    const char* name;
    // Applied to `root` (with `child`, which holds a Probe, under it) and the scene's other root.
    void (*apply)(Scene& scene, SceneObject& root, SceneObject& child, SceneObject& other);
};

const HierarchyChange kHierarchyChanges[] = {
    {"ChildMade",
     [](Scene& scene, SceneObject& root, SceneObject&, SceneObject&) {
         scene.CreateObject("late", &root.transform).AddComponent<Probe>("late");
     }},
    {"ComponentAdded",
     [](Scene&, SceneObject&, SceneObject& child, SceneObject&) { child.AddComponent<Probe>("second"); }},
    {"ComponentRemoved", [](Scene& scene, SceneObject&, SceneObject& child,
                            SceneObject&) { scene.Destroy(*child.GetComponent<Probe>()); }},
    {"ChildDeactivated",
     [](Scene&, SceneObject&, SceneObject& child, SceneObject&) { child.SetActive(false); }},
    {"InactiveObjectMovedUnderTheRoot",
     [](Scene&, SceneObject& root, SceneObject&, SceneObject& other) {
         // Moved while inactive, then woken where it now is.
         other.SetActive(false);
         other.transform.SetParent(&root.transform);
         other.SetActive(true);
     }},
    {"ChildMovedAway", [](Scene&, SceneObject&, SceneObject& child,
                          SceneObject& other) { child.transform.SetParent(&other.transform); }},
    {"ChildDestroyed",
     [](Scene& scene, SceneObject&, SceneObject& child, SceneObject&) {
         scene.Destroy(child);
         // Carries out the pending destroy now, because the test looks at the hierarchy straight
         // after the change without running a frame.
         scene.ApplyDestroys(0);
     }},
};

// WithParamInterface adds GetParam to a fixture that is already a test class; TestWithParam would
// bring in a second test base.
class HierarchyStampTest : public SceneObjectTest, public ::testing::WithParamInterface<HierarchyChange> {};

TEST_P(HierarchyStampTest, MovesOnWhenAChangeAltersWhatAWalkFinds) {
    auto& root = scene().CreateObject("root");
    auto& child = scene().CreateObject("child", &root.transform);
    child.AddComponent<Probe>("child");
    auto& other = scene().CreateObject("other");
    other.AddComponent<Probe>("other");
    // Lets the new components start before the stamp is read, so that only the change under test
    // comes after it.
    Frame();
    uint64_t before = scene().HierarchyStamp();
    // Kept for comparing addresses only. After some changes it points to a Probe that no longer
    // exists, so its elements must not be dereferenced.
    std::vector<Probe*> found = root.GetComponentsInChildren<Probe>();
    // Frames that move nothing in the hierarchy keep the stamp.
    root.transform.SetPosition({1, 2, 3});
    Frame();
    ASSERT_EQ(scene().HierarchyStamp(), before);

    GetParam().apply(scene(), root, child, other);
    ASSERT_NE(root.GetComponentsInChildren<Probe>(), found) << "the change must alter the walk";
    // Only a difference is required; how far the stamp moves is left open, since one change may
    // take several steps.
    EXPECT_NE(scene().HierarchyStamp(), before);
}

INSTANTIATE_TEST_SUITE_P(EveryChange, HierarchyStampTest, ::testing::ValuesIn(kHierarchyChanges),
                         [](const ::testing::TestParamInfo<HierarchyChange>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace scramble
