// The hidden path: solid tiles that light up and join the bots' trail, false tiles that open for
// three seconds, and the trail's two broadcasts to the bots.
#include <cmath>

#include "ObstacleCourse.h"
#include "bots/EnemyObject.h"
#include "obstacles/TipToeAdd.h"
#include "obstacles/TipToeObject.h"
#include "platform/mesh/MeshHolder.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "player/PlayerObject.h"

namespace scramble::testing {
namespace {

class TipToeObjectTest : public ObstacleCourse {
protected:
    void SetUp() override {
        ObstacleCourse::SetUp();
        SceneObject& course = Spawn("TestCourses/HiddenTrail");
        trail = course.GetComponent<TipToeAdd>();
        surface = course.GetComponent<NavMeshSurface>();
        solidA = course.transform.Find("Solid A")->Object().GetComponent<TipToeObject>();
        falseB = course.transform.Find("False B")->Object().GetComponent<TipToeObject>();
        solidC = course.transform.Find("Solid C")->Object().GetComponent<TipToeObject>();
        // A waiting area far from the trail, with no walkable surface: the bots stay where they are
        // and only their agents' orders are read.
        Floor({40, 0, 0}, {10, 1, 10});
        for (int i = 0; i < 3; ++i) bots.push_back(&AddBot({38.0f + 2 * i, 0.05f, 0}));
        Frame();
    }

    static Vec3 Above(TipToeObject& tile) { return tile.GetTransform().Position() + Vec3(0, 0.25f, 0); }
    /// Drops the contestant onto the tile and waits until the tile has it in contact.
    bool StepOn(Component& contestant, TipToeObject& tile) {
        Teleport(contestant, Above(tile));
        return RunUntil([&] { return Holds(tile, contestant); }, 1);
    }
    static bool Holds(TipToeObject& tile, Component& contestant) {
        for (auto& o : tile.enterObject)
            if (o == &contestant.Object()) return true;
        return false;
    }
    static bool Lit(TipToeObject& tile) { return tile.meshRenderer->sharedMaterial == tile.solidMaterial; }

    TipToeAdd* trail = nullptr;
    NavMeshSurface* surface = nullptr;
    TipToeObject *solidA = nullptr, *falseB = nullptr, *solidC = nullptr;
    std::vector<EnemyObject*> bots;
};

TEST_F(TipToeObjectTest, OnlySolidTilesGetAWalkableCopyForTheBots) {
    Transform* copy = solidA->GetTransform().Find(TipToeObject::kWalkableName);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(solidA->marker.Get(), copy->Object().GetComponent<NavSourceMarker>());
    EXPECT_EQ(copy->Object().GetComponent<MeshHolder>()->mesh.Get(),
              solidA->Object().GetComponent<MeshHolder>()->mesh.Get());
    EXPECT_NEAR(copy->LocalPosition().y, 0.05f, 1e-5f);
    EXPECT_NEAR(copy->LocalScale().x, 1.1f, 1e-5f);
    EXPECT_NEAR(copy->LocalScale().z, 1.1f, 1e-5f);
    EXPECT_EQ(falseB->GetTransform().Find(TipToeObject::kWalkableName), nullptr);
    EXPECT_FALSE(falseB->marker);

    // No agent's path can lead over the false tile.
    Vec3 onSurface;
    ASSERT_TRUE(surface->SamplePosition(solidA->GetTransform().Position(), onSurface));
    EXPECT_LT(Distance(onSurface, solidA->GetTransform().Position()), 0.5f);
    bool nearFalse = surface->SamplePosition(falseB->GetTransform().Position(), onSurface) &&
                     std::abs(onSurface.x - falseB->GetTransform().Position().x) < 1.5f;
    EXPECT_FALSE(nearFalse);
}

TEST_F(TipToeObjectTest, TheFirstTileFoundSendsEveryBotToItOnceAndIsListedOnce) {
    REQUIRE_STATIC_CONTACTS();
    PlayerObject& player = AddPlayer({0, 0.25f, -4});
    ASSERT_TRUE(StepOn(player, *solidA));
    ASSERT_EQ(trail->tipToeObjectList.size(), 1u);
    EXPECT_EQ(trail->tipToeObjectList[0], solidA);
    EXPECT_TRUE(Lit(*solidA));

    Vec3 centre = solidA->GetTransform().Position();
    std::vector<Vec3> sent;
    for (EnemyObject* bot : bots) {
        EXPECT_TRUE(bot->navMeshAgent->IsEnabled());
        EXPECT_FALSE(bot->canCancelNavMesh);
        Vec3 to = bot->navMeshAgent->Destination();
        // Within a third of the tile's 3 x 3 size from its centre.
        EXPECT_LE(std::abs(to.x - centre.x), 1.0f + 1e-4f);
        EXPECT_LE(std::abs(to.z - centre.z), 1.0f + 1e-4f);
        sent.push_back(to);
    }
    EXPECT_NE(sent[0], sent[1]) << "a point of its own for each bot";

    // Stepping on again, and a second contestant on the same tile: no new entry, no new orders.
    for (EnemyObject* bot : bots) bot->canCancelNavMesh = true;
    Teleport(player, {0, 0.25f, -4});
    Frames(3);
    ASSERT_TRUE(StepOn(player, *solidA));
    ASSERT_TRUE(StepOn(*bots[0], *solidA));
    EXPECT_EQ(solidA->enterObject.size(), 2u);
    EXPECT_EQ(trail->tipToeObjectList.size(), 1u);
    for (EnemyObject* bot : bots) EXPECT_TRUE(bot->canCancelNavMesh);
    EXPECT_EQ(bots[1]->navMeshAgent->Destination(), sent[1]);
}

TEST_F(TipToeObjectTest, ATileNextToTheGoalSendsEveryBotToOnePointOfTheGoal) {
    REQUIRE_STATIC_CONTACTS();
    PlayerObject& player = AddPlayer({0, 0.25f, -4});
    // The first tile found borders the goal: the goal order overrides the first-tile order.
    ASSERT_TRUE(StepOn(player, *solidC));
    ASSERT_EQ(trail->tipToeObjectList.size(), 1u);
    Vec3 goal = trail->goalTransform->transform.Position();
    Vec3 first = bots[0]->navMeshAgent->Destination();
    EXPECT_LE(std::abs(first.x - goal.x), 2.0f + 1e-4f);
    EXPECT_LE(std::abs(first.z - goal.z), 4.0f / 3 + 1e-4f);
    for (EnemyObject* bot : bots) {
        EXPECT_TRUE(bot->canCancelNavMesh);
        EXPECT_TRUE(bot->navMeshAgent->IsEnabled());
        EXPECT_EQ(bot->navMeshAgent->Destination(), first) << "one point for all";
    }
    // A later ordinary tile joins the trail without sending anyone.
    ASSERT_TRUE(StepOn(player, *solidA));
    EXPECT_EQ(trail->tipToeObjectList.size(), 2u);
    for (EnemyObject* bot : bots) EXPECT_EQ(bot->navMeshAgent->Destination(), first);
}

TEST_F(TipToeObjectTest, AFalseTileOpensForExactlyThreeSeconds) {
    REQUIRE_STATIC_CONTACTS();
    PlayerObject& player = AddPlayer({0, 0.25f, -4});
    Teleport(player, Above(*falseB));
    ASSERT_TRUE(RunUntil([&] { return !falseB->collider->IsEnabled(); }, 1));
    EXPECT_FALSE(falseB->meshRenderer->IsEnabled());
    EXPECT_TRUE(trail->tipToeObjectList.empty());
    int openFrames = 0;
    while (!falseB->collider->IsEnabled() && openFrames < 400) {
        Frame();
        ++openFrames;
    }
    EXPECT_NEAR(openFrames, 180, 1) << "3 seconds at 60 frames a second";
    EXPECT_TRUE(falseB->meshRenderer->IsEnabled());
    EXPECT_LT(player.GetTransform().Position().y, -5.0f) << "the contestant fell through";
}

TEST_F(TipToeObjectTest, ARevealedTileTurnsHiddenTwoSecondsAfterTheLastOneLeftButStaysOnTheTrail) {
    REQUIRE_STATIC_CONTACTS();
    PlayerObject& player = AddPlayer({0, 0.25f, -4});
    ASSERT_TRUE(StepOn(player, *solidA));
    Teleport(player, {0, 0.25f, -4});
    Simulate(1.0f);
    EXPECT_TRUE(Lit(*solidA));
    // Someone arriving within the two seconds keeps it lit.
    ASSERT_TRUE(StepOn(*bots[0], *solidA));
    Simulate(1.5f);
    EXPECT_TRUE(Lit(*solidA));
    Teleport(*bots[0], {40, 0.05f, 0});
    Simulate(1.9f);
    EXPECT_TRUE(Lit(*solidA));
    Simulate(0.2f);
    EXPECT_EQ(solidA->meshRenderer->sharedMaterial, solidA->unknownMaterial);
    ASSERT_EQ(trail->tipToeObjectList.size(), 1u);
    EXPECT_EQ(trail->tipToeObjectList[0], solidA);
}

TEST_F(TipToeObjectTest, RandomPositionsLieOnTheTileAndAnEmptyTrailGivesTheOrigin) {
    REQUIRE_STATIC_CONTACTS();
    EXPECT_EQ(trail->GetRandomPosition(0), Vec3::Zero());
    PlayerObject& player = AddPlayer({0, 0.25f, -4});
    ASSERT_TRUE(StepOn(player, *solidA));
    for (int i = 0; i < 20; ++i) {
        Vec3 p = trail->GetRandomPosition(0);
        EXPECT_LE(std::abs(p.x), 1.0f + 1e-4f);
        EXPECT_LE(std::abs(p.z), 1.0f + 1e-4f);
    }
    EXPECT_EQ(trail->GetRandomPosition(1), Vec3::Zero()) << "past the end of the trail";
}

TEST_F(TipToeObjectTest, AnOpenFalseTileHoldsNobodyAndEveryLaterTouchOpensItAgain) {
    REQUIRE_STATIC_CONTACTS();
    PlayerObject& player = AddPlayer({0, 0.25f, -4});
    Teleport(player, Above(*falseB));
    ASSERT_TRUE(RunUntil([&] { return !falseB->collider->IsEnabled(); }, 1));
    // The switched-off collider ended the contact: the tile keeps no rider while it is open.
    EXPECT_TRUE(falseB->enterObject.empty());
    EXPECT_EQ(falseB->meshRenderer->sharedMaterial, falseB->unknownMaterial);
    ASSERT_TRUE(RunUntil([&] { return falseB->collider->IsEnabled(); }, 3.1f));
    // A bot stepping on after it closed opens it for 3 seconds from its own touch.
    Teleport(*bots[0], Above(*falseB));
    ASSERT_TRUE(RunUntil([&] { return !falseB->collider->IsEnabled(); }, 1));
    double opened = Now();
    EXPECT_TRUE(falseB->enterObject.empty());
    ASSERT_TRUE(RunUntil([&] { return falseB->collider->IsEnabled(); }, 3.5f));
    EXPECT_NEAR(Now() - opened, 3.0, 1.5 * kFrame);
    EXPECT_EQ(falseB->meshRenderer->sharedMaterial, falseB->unknownMaterial);
    EXPECT_TRUE(trail->tipToeObjectList.empty()) << "a false tile never joins the trail";
}

TEST_F(TipToeObjectTest, AContestantThatDropsOutOnALitTileNoLongerKeepsItLit) {
    REQUIRE_STATIC_CONTACTS();
    ASSERT_TRUE(StepOn(*bots[0], *solidA));
    ASSERT_TRUE(Lit(*solidA));
    // Out of the stage: its collider goes, and with it its contact.
    bots[0]->Object().SetActive(false);
    EXPECT_TRUE(solidA->enterObject.empty());
    Simulate(1.9f);
    EXPECT_TRUE(Lit(*solidA));
    Simulate(0.2f);
    EXPECT_EQ(solidA->meshRenderer->sharedMaterial, solidA->unknownMaterial);
    EXPECT_EQ(trail->tipToeObjectList.size(), 1u);
}

}  // namespace
}  // namespace scramble::testing
