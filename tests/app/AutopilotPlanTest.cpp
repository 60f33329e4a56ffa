// The autopilot's plans on small courses: each plan is made from the stage's rules, fresh for its
// course, and reads only what that course shows.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "app/Autopilot.h"
#include "flow/MinigameRules.h"
#include "flow/StageObject.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/HexagonObject.h"
#include "obstacles/TipToeObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTestContext.h"
#include "platform/render/MeshRenderer.h"
#include "player/CheckpointObject.h"
#include "player/GoalObject.h"
#include "shell/Constants.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

class AutopilotPlanCourse : public EngineFixture {
protected:
    /// A stage named `name` whose course runs along +x, with its first checkpoint at `start`.
    StageObject& CreateStage(std::string_view name, const Vec3& start) {
        SceneObject& root = scene().CreateObject("Stage");
        auto& stage = root.AddComponent<StageObject>();
        stage.stageName = std::string(name);
        SceneObject& axis = scene().CreateObject("CamyTest", &root.transform);
        axis.transform.SetEulerAngles({0, 90, 0});
        SceneObject& first = scene().CreateObject("Start", &root.transform);
        first.transform.SetPosition(start);
        stage.firstCheckpointObject = &first.AddComponent<CheckpointObject>();
        return stage;
    }
    SceneObject& CreateAt(StageObject& stage, const std::string& name, const Vec3& at) {
        SceneObject& object = scene().CreateObject(name, &stage.Object().transform);
        object.transform.SetPosition(at);
        return object;
    }
    /// The plan the autopilot makes for `stage`, from its rules.
    std::unique_ptr<AutopilotPlan> PlanFor(StageObject& stage) {
        return Autopilot::MakePlan(stage.Rules().AutopilotPlan(), AutopilotCourse::Read(stage), style, random,
                                   *engine);
    }
    Vec3 GoalFrom(AutopilotPlan& plan, const Vec3& position) {
        auto goal = plan.Goal(*engine, position, 0);
        EXPECT_TRUE(goal.has_value());
        return goal ? goal->target : Vec3{-99, -99, -99};
    }

    AutopilotStyle style;
    Random random{7};
};

TEST_F(AutopilotPlanCourse, RacePlanRunsThroughTheWaypointsAheadAlongTheCourseToTheGoal) {
    StageObject& stage = CreateStage(Constants::Minigame21Name, {0, 0, 0});
    // Authored out of order; the course runs along +x.
    CreateAt(stage, "Goal", {15, 0, 1}).AddComponent<GoalObject>();
    CreateAt(stage, "Second", {10, 0, -1}).AddComponent<CheckpointObject>();
    CreateAt(stage, "First", {5, 0, 0}).AddComponent<CheckpointObject>();
    auto plan = PlanFor(stage);

    EXPECT_EQ(GoalFrom(*plan, {0.5f, 0, 0}), (Vec3{5, 0, 0}));
    // Off to the side counts by the distance along the course; a waypoint nearly reached counts as
    // passed, so the runner does not stop short of it.
    EXPECT_EQ(GoalFrom(*plan, {4, 0, 3}), (Vec3{5, 0, 0}));
    EXPECT_EQ(GoalFrom(*plan, {4.5f, 0, 0}), (Vec3{10, 0, -1}));
    EXPECT_EQ(GoalFrom(*plan, {20, 0, 0}), (Vec3{15, 0, 1}));
    EXPECT_EQ(plan->AtEdge(), AutopilotPlan::EdgeRule::JumpAfterWaiting);
}

TEST_F(AutopilotPlanCourse, CoinsPlanRunsToTheNearestCoinStillLyingAndToTheStartWhenNoneIsLeft) {
    const Vec3 start{1, 0, 2};
    StageObject& stage = CreateStage(Constants::Minigame12Name, start);
    auto& coins = CreateAt(stage, "Coins", {}).AddComponent<CoinRandom>();
    SceneObject& near = CreateAt(stage, "Near", {3, 0, 0});
    SceneObject& far = CreateAt(stage, "Far", {-8, 0, 0});
    coins.coinObjects = {&far.AddComponent<CoinObject>(), &near.AddComponent<CoinObject>()};
    auto plan = PlanFor(stage);

    EXPECT_EQ(GoalFrom(*plan, {}), (Vec3{3, 0, 0}));
    near.SetActive(false);  // taken
    EXPECT_EQ(GoalFrom(*plan, {}), (Vec3{-8, 0, 0}));
    far.SetActive(false);
    EXPECT_EQ(GoalFrom(*plan, {}), start);
}

TEST_F(AutopilotPlanCourse, HiddenPathPlanStepsOnlyOnTilesItSawLightUpAndAFreshPlanHasSeenNone) {
    StageObject& stage = CreateStage(Constants::Minigame6Name, {0, 0, 0});
    const MaterialRef unknown{MaterialLibrary::FromColor(Color::White())};
    const MaterialRef solid{MaterialLibrary::FromColor(Color::Green())};
    // Two rows across the course, at x = 3 and x = 6, of two tiles each.
    std::vector<MeshRenderer*> looks;
    for (float x : {3.0f, 6.0f})
        for (float z : {-1.0f, 1.0f}) {
            SceneObject& object = CreateAt(stage, "Tile", {x, 0, z});
            auto& look = object.AddComponent<MeshRenderer>();
            look.sharedMaterial = unknown;
            auto& tile = object.AddComponent<TipToeObject>();
            tile.solidMaterial = solid;
            tile.meshRenderer = &look;
            looks.push_back(&look);
        }
    const Vec3 before{1, 0, 0};
    auto plan = PlanFor(stage);
    plan->Watch();
    // Nobody has shown the first row: it waits where it is (for a while, before guessing).
    EXPECT_EQ(GoalFrom(*plan, before), before);

    looks[1]->sharedMaterial = solid;  // someone stands on the tile at (3, 1)
    plan->Watch();
    looks[1]->sharedMaterial = unknown;  // and steps off
    EXPECT_EQ(GoalFrom(*plan, before), (Vec3{3, 0, 1}));

    // The next round's plan has seen nothing of this one.
    auto fresh = PlanFor(stage);
    fresh->Watch();
    EXPECT_EQ(GoalFrom(*fresh, before), before);
}

// The plan keeps each hexagon's place between looks; a level that moves takes its hexagons along.
TEST_F(AutopilotPlanCourse, HexFloorPlanMakesForAHexagonOnItsLevelAndSeesALevelThatHasMovedAway) {
    StageObject& stage = CreateStage(Constants::Minigame7Name, {0, 0, 0});
    auto hexagonAt = [&](const char* level, const Vec3& at) -> Transform& {
        SceneObject& holder = CreateAt(stage, level, {0, 0, 0});
        SceneObject& object = scene().CreateObject("Hexagon", &holder.transform);
        object.transform.SetPosition(at);
        object.AddComponent<MeshRenderer>();
        object.AddComponent<BoxCollider>();
        object.AddComponent<HexagonObject>();
        return holder.transform;
    };
    Transform& near = hexagonAt("Near", {2.5f, 0, 0});
    hexagonAt("Far", {0, 0, 6});
    const Vec3 standing{0, 0, 0};
    auto plan = PlanFor(stage);
    EXPECT_EQ(GoalFrom(*plan, standing), (Vec3{2.5f, 0, 0}));

    near.SetPosition({0, -10, 0});  // the near level drops far below
    EXPECT_EQ(GoalFrom(*plan, standing), (Vec3{0, 0, 6}));
}

TEST_F(AutopilotPlanCourse, AnArenaThatIsNotInTheTablePlaysAsAPlainArenaAndStandsAtItsEdges) {
    StageObject& stage = CreateStage("Test Arena", {0, 0, 0});
    stage.isElimination = true;
    EXPECT_EQ(stage.Rules().AutopilotPlan(), MinigameRules::Plan::Arena);
    // No physics: no floor to look over, so the spot is the course's start.
    auto plan = PlanFor(stage);
    EXPECT_EQ(GoalFrom(*plan, {4, 0, 4}), (Vec3{0, 0, 0}));
    EXPECT_EQ(plan->AtEdge(), AutopilotPlan::EdgeRule::Wait);
    // The same stage as a race: the rules follow the change.
    stage.isElimination = false;
    EXPECT_EQ(stage.Rules().AutopilotPlan(), MinigameRules::Plan::Race);
}

// The floor probe stops at the first solid thing instead of looking for the nearest: across a
// course with a hole, a trigger over it, a contestant in it and a body of two parts, it must find
// floor exactly where the world's ray (from a metre above, 3.5 down) finds something.
class FloorProbeTest : public PhysicsTestContext {};

TEST_F(FloorProbeTest, TheFloorProbeFindsFloorExactlyWhereTheWorldsRayStops) {
    CreateStaticBox("Left", {-3, -0.5f, 0}, {4, 1, 6});
    CreateStaticBox("Right", {3, -0.5f, 0}, {4, 1, 6});
    CreateStaticBox("Pad", {0, 0.2f, 2}, {2, 0.4f, 2}).isTrigger = true;
    CreateMover({0, -1.5f, 0}, "Bot");
    CreateDynamicSphere("Ball", {0, -2, -2}, 0.4f);
    SceneObject& lift = scene().CreateObject("Lift");
    lift.transform.SetPosition({0, -1, 4});
    lift.AddComponent<Rigidbody>().isKinematic = true;
    for (float x : {-0.5f, 0.5f}) {
        SceneObject& part = scene().CreateObject("Step", &lift.transform);
        part.transform.SetLocalPosition({x, 0, 0});
        part.AddComponent<BoxCollider>().size = {0.4f, 0.2f, 0.4f};
    }
    Frame();

    int floor = 0, none = 0;
    for (float x = -6; x <= 6; x += 0.25f)
        for (float z = -4; z <= 5; z += 0.25f)
            for (float y : {0.0f, 1.5f}) {
                const Vec3 point{x, y, z};
                RaycastHit hit;
                bool expected = world->Raycast(point + Vec3{0, 1, 0}, Vec3::Down(), 3.5f, hit);
                ASSERT_EQ(autopilot::FloorBelow(*world, point), expected)
                    << "at (" << x << ", " << y << ", " << z << ")";
                (expected ? floor : none) += 1;
            }
    EXPECT_GT(floor, 100);
    EXPECT_GT(none, 100);
}

}  // namespace
}  // namespace scramble::testing
