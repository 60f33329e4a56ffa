// A navigating bot that makes no progress (held by a crowd, by something the walkable surface does
// not know, or standing off the surface) never waits for good: it is taken as arrived where it stands,
// so it hands steering back to its inputs when it may, and otherwise takes the stage's next
// destination or plans its way again.
#include "BotTestContext.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

enum class Hold {
    None,         // a free way: the bot arrives as usual
    Crowd,        // another bot stands on the destination
    UnknownWall,  // a wall the bodies collide with but the mesh was not built from
    OffSurface,   // the bot stands on a floor outside the mesh
};

struct StallRow {
    const char* name;
    Hold hold;
};

class BotStallTest : public BotTestContext, public ::testing::WithParamInterface<StallRow> {
protected:
    /// A bot of `stage` that heads for (0, 0, 6) from (0, 0, 0), or from the far floor when off the
    /// surface, with whatever holds it placed before it sets off.
    EnemyObject& Prepare(Hold hold, const std::string& stage) {
        CreateStage(stage);
        Vec3 start{0, 0, 0};
        if (hold == Hold::OffSurface) {
            // A floor beside the course that carries no marker: bodies stand on it, agents know nothing.
            SceneObject& apron = scene().CreateObject("Apron", &Stage().transform);
            apron.transform.SetPosition({26, -0.5f, 6});
            apron.transform.SetLocalScale({12, 1, 12});
            apron.AddComponent<BoxCollider>();
            start = {26, 0, 6};
        }
        if (hold == Hold::UnknownWall) {
            SceneObject& wall = scene().CreateObject("Wall", &Stage().transform);
            wall.transform.SetPosition({0, 1, 3});
            wall.transform.SetLocalScale({6, 2, 0.5f});
            wall.AddComponent<BoxCollider>();
        }
        if (hold == Hold::Crowd) {
            EnemyObject& other = CreateBot(kDestination);
            other.timer = 1000;  // stands still under input steering
        }
        EnemyObject& bot = CreateBot(start);
        bot.timer = 1000;
        bot.horizontalInput = 0;
        bot.verticalInput = 0;
        stages->hasStarted = true;
        Frames(5);
        Frame();
        return bot;
    }
    static constexpr Vec3 kDestination{0, 0, 6};
};

TEST_P(BotStallTest, AStuckBotThatMayCancelGivesUpItsAgentAfterTheStallTime) {
    const StallRow& row = GetParam();
    EnemyObject& bot = Prepare(row.hold, "Wobbly Heights");
    bot.HeadFor(kDestination);
    const double began = engine->GetTime().time;
    auto elapsed = [&] { return engine->GetTime().time - began; };

    while (bot.navMeshAgent->IsEnabled() && elapsed() < EnemyObject::kStallSeconds - 0.5) Frame();
    if (row.hold != Hold::None) {
        EXPECT_TRUE(bot.navMeshAgent->IsEnabled()) << "no giving up before the stall time";
    }
    // Six metres at the agent's speed, then the stall time.
    while (bot.navMeshAgent->IsEnabled() && elapsed() < EnemyObject::kStallSeconds + 3) Frame();

    EXPECT_FALSE(bot.navMeshAgent->IsEnabled()) << "back to input steering";
    EXPECT_FALSE(AnimatorOf(bot).GetBool("IsRunning"));
    EXPECT_EQ(bot.navMeshAgent->Destination(), kDestination) << "the destination is kept, as on arrival";
    if (row.hold == Hold::None) {
        EXPECT_LT(Flat(bot.GetTransform().Position(), kDestination), 0.15f)
            << "a free way is walked to its end";
    } else {
        EXPECT_GT(Flat(bot.GetTransform().Position(), kDestination), 0.5f) << "it did not get there";
    }
}

class BotStallNoCancelTest : public BotStallTest {};

TEST_P(BotStallNoCancelTest, AStuckBotThatMayNotCancelPlansAgainAndKeepsItsAgent) {
    const StallRow& row = GetParam();
    EnemyObject& bot = Prepare(row.hold, "Wobbly Heights");
    bot.canCancelNavMesh = false;
    bot.HeadFor(kDestination);

    Simulate(3 * EnemyObject::kStallSeconds);

    EXPECT_TRUE(bot.navMeshAgent->IsEnabled()) << "a bot that may not cancel stays under navigation";
    EXPECT_EQ(bot.navMeshAgent->Destination(), kDestination);
    if (row.hold == Hold::UnknownWall) {
        // Planned again from where it stood, it still cannot know the wall; but it never stopped
        // asking to move, and it is not stuck in the frame it plans in.
        EXPECT_GT(bot.navMeshAgent->Velocity().Length(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Holds, BotStallTest,
                         ::testing::Values(StallRow{"FreeWay", Hold::None}, StallRow{"Crowd", Hold::Crowd},
                                           StallRow{"UnknownWall", Hold::UnknownWall},
                                           StallRow{"OffSurface", Hold::OffSurface}),
                         [](const ::testing::TestParamInfo<StallRow>& info) {
                             return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Holds, BotStallNoCancelTest,
                         ::testing::Values(StallRow{"Crowd", Hold::Crowd},
                                           StallRow{"UnknownWall", Hold::UnknownWall},
                                           StallRow{"OffSurface", Hold::OffSurface}),
                         [](const ::testing::TestParamInfo<StallRow>& info) {
                             return std::string(info.param.name);
                         });

// On the hidden path a crowd round the newest tile's point is the common case: a bot that cannot get
// to its point takes a fresh point of the same tile, as when it arrives.
TEST_F(BotStallTest, OnGuessingFloorAStuckBotTakesAFreshPointOfTheNewestTile) {
    EnemyObject& bot = Prepare(Hold::Crowd, "Guessing Floor");
    CreateTrail({kDestination});
    bot.canCancelNavMesh = false;
    bot.tiptoeIndex = 0;
    // The crowd's bot stands on the point itself, so this bot cannot come within the arrival distance.
    bot.HeadFor(kDestination);
    const double began = engine->GetTime().time;

    while (bot.navMeshAgent->Destination() == kDestination &&
           engine->GetTime().time - began < EnemyObject::kStallSeconds + 3)
        Frame();

    EXPECT_NE(bot.navMeshAgent->Destination(), kDestination) << "a fresh point of the tile";
    EXPECT_TRUE(OnTile(bot.navMeshAgent->Destination(), kDestination, 1.0f / 3));
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
    EXPECT_GE(engine->GetTime().time - began, EnemyObject::kStallSeconds - 0.1);
}

// A bot pressed onto a tile's rim, beyond the walkable surface, finds no way back to any point of the
// trail: rather than stand there for good, it takes its chance on foot.
TEST_F(BotStallTest, OnGuessingFloorABotHeldOffTheWalkableSurfaceSetsOffOnFoot) {
    EnemyObject& bot = Prepare(Hold::OffSurface, "Guessing Floor");
    CreateTrail({kDestination});
    bot.canCancelNavMesh = false;
    bot.HeadFor(kDestination);
    const Vec3 held = bot.GetTransform().Position();
    const double began = engine->GetTime().time;

    while (bot.navMeshAgent->IsEnabled() && engine->GetTime().time - began < EnemyObject::kStallSeconds + 3)
        Frame();

    EXPECT_FALSE(bot.navMeshAgent->IsEnabled()) << "back to input steering";
    EXPECT_GE(engine->GetTime().time - began, EnemyObject::kStallSeconds - 0.1);
    EXPECT_LT(Flat(bot.GetTransform().Position(), held), 0.1f) << "held until then";
    EXPECT_TRUE(bot.canCancelNavMesh);
    EXPECT_EQ(bot.verticalInput, 1) << "steering drawn as for a run forward";
    Simulate(0.5);
    EXPECT_GT(Flat(bot.GetTransform().Position(), held), 0.5f) << "walking, no longer held";
}

}  // namespace
}  // namespace scramble::testing
