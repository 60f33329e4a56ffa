// Agents over a real Recast mesh: planning at once, walking to the end, waiting for a surface, giving
// up on a destination with no surface, and following a body that something else moves.
#include <cmath>
#include <limits>

#include "NavTestContext.h"

namespace scramble::testing {
namespace {

// Sets agents walking on small flat floors and compares their reported path state with where their
// bodies really end up. The surface has to be created first, because the tiles are parented to the
// stage it makes, and nothing can be planned until Show activates that stage and runs a frame. The
// agents live outside the stage. Without a motor the agent moves its own object; with one, the
// test's callback applies the steps. Simulate and Frame advance time, so whatever is read before
// them shows what a call did at once.
class NavAgentTest : public NavTestContext {
protected:
    float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

TEST_F(NavAgentTest, PlansAtOnceAndReadsTheLengthOfTheWayLeft) {
    CreateSurface();
    CreateTile("Floor", 0, 0, {12, 0.5f, 12});
    Show();
    NavAgent& agent = CreateAgent({0, 0, -3});

    ASSERT_TRUE(agent.SetDestination({0, 0, 2}));

    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    // From z = -3 to z = 2 is 5 m, and no frame has run since SetDestination, so the length
    // belongs to a path planned inside that call.
    EXPECT_FLOAT_EQ(agent.RemainingDistance(), 5.0f);
}

TEST_F(NavAgentTest, WalksItsObjectToTheDestinationAndStopsThere) {
    CreateSurface();
    CreateTile("Floor", 0, 0, {12, 0.5f, 12});
    Show();
    NavAgent& agent = CreateAgent({-4, 0, -4});
    agent.speed = 4;
    agent.SetDestination({3, 0, 2});

    Simulate(1.0f);
    const float halfway = agent.RemainingDistance();
    EXPECT_GT(halfway, 0.5f);
    // The way is hypot(7, 6) = 9.22 m, so at most 6.72 m may be left: the first second has to
    // cover 2.5 m, which leaves room for getting up to speed.
    EXPECT_LT(halfway, Flat({-4, 0, -4}, {3, 0, 2}) - 2.5f) << "about 4 m/s once up to speed";
    Simulate(3.0f);

    EXPECT_NEAR(Flat(agent.GetTransform().Position(), {3, 0, 2}), 0, 0.02f);
    EXPECT_LE(agent.RemainingDistance(), 0.02f);
    const Vec3 rest = agent.GetTransform().Position();
    Simulate(0.5f);
    // Exact equality, since an agent that has arrived must not keep making tiny corrections.
    EXPECT_EQ(agent.GetTransform().Position(), rest);
}

TEST_F(NavAgentTest, WaitsForTheSurfaceWithAnEndlessRemainingDistance) {
    CreateSurface();
    CreateTile("Floor", 0, 0, {12, 0.5f, 12});
    NavAgent& agent = CreateAgent({0, 0, 0});

    // The stage is still inactive, yet the destination is accepted and kept; a refusal is for a
    // surface that exists but has nothing near the point.
    ASSERT_TRUE(agent.SetDestination({4, 0, 0}));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_EQ(agent.RemainingDistance(), std::numeric_limits<float>::infinity())
        << "a destination not reached never reads as arrived";

    Show();
    EXPECT_TRUE(agent.HasPath());
    EXPECT_LT(agent.RemainingDistance(), 4.0f) << "planned and already walking";
}

TEST_F(NavAgentTest, RefusesADestinationWithNoSurfaceNearIt) {
    CreateSurface();
    CreateTile("Floor", 0, 0, {12, 0.5f, 12});
    Show();
    NavAgent& agent = CreateAgent({0, 0, 0});

    EXPECT_FALSE(agent.SetDestination({40, 0, 40}));
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Invalid);
    // A refused destination reads 0, just as an arrival would, so PathStatus is what tells the two
    // apart.
    EXPECT_EQ(agent.RemainingDistance(), 0.0f);
    Simulate(0.5f);
    EXPECT_EQ(agent.GetTransform().Position(), Vec3(0, 0, 0));
}

TEST_F(NavAgentTest, HandsItsHorizontalStepsToTheMotorAndNeverWritesTheTransform) {
    CreateSurface();
    CreateTile("Floor", 0, 0, {12, 0.5f, 12});
    Show();
    NavAgent& agent = CreateAgent({0, 0.3f, 0});  // a body standing a little above the surface
    Vec3 sum{};
    int steps = 0;
    bool allFlat = true;
    agent.motor = [&](const Vec3& d) {
        allFlat = allFlat && d.y == 0;
        sum = sum + d;
        ++steps;
        agent.GetTransform().Translate(d);  // the mover would slide; here nothing is in the way
    };
    agent.SetDestination({0, 0, 4});

    Simulate(2.5f);

    EXPECT_GT(steps, 0);
    EXPECT_TRUE(allFlat) << "the height belongs to the controller";
    EXPECT_NEAR(sum.z, 4, 0.02f);
    // The motor adds steps with no height, so y could leave 0.3 only if the agent wrote the
    // transform itself, for instance by snapping to the surface.
    EXPECT_FLOAT_EQ(agent.GetTransform().Position().y, 0.3f);
}

TEST_F(NavAgentTest, DisabledItStandsStillAndEnabledAgainItSetsOffFromWhereTheBodyIsNow) {
    CreateSurface();
    CreateTile("Floor", 0, 0, {12, 0.5f, 12});
    Show();
    NavAgent& agent = CreateAgent({-4, 0, 0});
    agent.SetDestination({4, 0, 0});
    Simulate(0.5f);
    agent.SetEnabled(false);
    const Vec3 stopped = agent.GetTransform().Position();
    Simulate(0.5f);
    EXPECT_EQ(agent.GetTransform().Position(), stopped);

    agent.GetTransform().SetPosition({0, 0, 4});  // moved meanwhile, as a respawn moves a bot
    agent.SetEnabled(true);

    EXPECT_TRUE(agent.HasDestination());
    // No frame has run since SetEnabled, so enabling itself plans again: hypot(4, 4) = 5.66 m from
    // the new spot.
    EXPECT_NEAR(agent.RemainingDistance(), Flat({0, 0, 4}, {4, 0, 0}), 0.01f);
    Simulate(3.0f);
    EXPECT_NEAR(Flat(agent.GetTransform().Position(), {4, 0, 0}), 0, 0.02f);
}

TEST_F(NavAgentTest, ABodyMovedFarWhileWalkingIsFollowedFromWhereItLands) {
    CreateSurface();
    CreateTile("Floor", 0, 0, {12, 0.5f, 12});
    Show();
    NavAgent& agent = CreateAgent({-4, 0, -4});
    agent.motor = [&](const Vec3& d) { agent.GetTransform().Translate(d); };
    agent.SetDestination({4, 0, 4});
    Simulate(0.5f);

    agent.GetTransform().SetPosition({4, 1, -4});  // a respawn at a checkpoint, in the air
    // Nothing tells the agent about the jump; it has to notice during this frame. The 0.3
    // tolerance below leaves room for the step it may take in the same frame.
    Frame();

    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), 8.0f, 0.3f) << "measured from the new spot, not the old corridor";
    Simulate(3.0f);
    EXPECT_NEAR(Flat(agent.GetTransform().Position(), {4, 0, 4}), 0, 0.02f);
}

TEST_F(NavAgentTest, ATileDroppingOnTheWaySendsTheAgentRoundTheHole) {
    CreateSurface();
    std::vector<SceneObject*> tiles = CreateGrid(3, 4);  // 12 m square, tile (1, 1) in the middle
    Show();
    NavAgent& agent = CreateAgent({1, 0, 6});
    agent.SetDestination({11, 0, 6});
    const float direct = agent.RemainingDistance();
    ASSERT_NEAR(direct, 10, 0.01f);

    // CreateGrid counts z fastest, so index 4 is 1 * 3 + 1, the middle tile, which the straight
    // way along z = 6 crosses.
    tiles[4]->SetActive(false);  // x 4..8, z 4..8
    Frame();

    EXPECT_GT(agent.RemainingDistance(), direct) << "the way now bends round the hole";
    bool crossedHole = false;
    for (int i = 0; i < 300; ++i) {
        Frame();
        Vec3 p = agent.GetTransform().Position();
        // Checked after each frame, because a correct end position would not show which way was
        // taken. The 0.1 m inset keeps a walk along the rim from counting as a crossing.
        crossedHole = crossedHole || (p.x > 4.1f && p.x < 7.9f && p.z > 4.1f && p.z < 7.9f);
    }
    EXPECT_FALSE(crossedHole);
    EXPECT_NEAR(Flat(agent.GetTransform().Position(), {11, 0, 6}), 0, 0.02f);
}

}  // namespace
}  // namespace scramble::testing
