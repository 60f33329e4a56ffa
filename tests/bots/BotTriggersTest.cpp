// The bots' course triggers, entered through the physics world: navigation triggers with and
// without a destination, chance-jump triggers and jump triggers.
#include "BotTestContext.h"
#include "bots/ChanceJumpTrigger.h"
#include "bots/JumpTrigger.h"
#include "bots/NavMeshActiveTrigger.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/SeeSawObject.h"
#include "obstacles/TipToeAdd.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

// Brings bots together with the trigger volumes of a course and checks the state left on them:
// agent, destination, kinematic flag, jump request and see-saw list. Some tests let the physics
// step report the overlap; others keep the volume far from the bot and call Send directly, so that
// one call is the sole cause. The stage has to be created before its volumes and areas, because
// those are parented to the current stage, and for triggers without a destination its name decides
// the outcome. hasStarted stays false until a test sets it, which separates the countdown from the
// run.
class BotTriggersTest : public BotTestContext {};

TEST_F(BotTriggersTest, ANavigationTriggerWithADestinationSendsTheBotThereAndMakesItKinematic) {
    CreateStage("Wobbly Heights");
    SceneObject& area = CreateArea("Ahead", {6, 0, 12}, {2, 1, 2});
    // The volume covers z 3.5 to 4.5 and x -5 to 5, so a bot running from the origin along +z
    // meets it, well short of the area at z = 12.
    auto& trigger = CreateVolume("Lead", {0, 1, 4}, {10, 2, 1}).AddComponent<NavMeshActiveTrigger>();
    trigger.destinationTransform = &area;
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.horizontalInput = 0;
    bot.verticalInput = 1;
    // The timer counts down while running and steering is drawn again once it has run out; 100
    // outlasts the frames run here, so the forward input stays as set.
    bot.timer = 100;
    stages->hasStarted = true;

    // Running forward into the volume.
    for (int i = 0; i < 120 && !bot.navMeshAgent->IsEnabled(); ++i) Frame();

    ASSERT_TRUE(bot.navMeshAgent->IsEnabled());
    EXPECT_TRUE(bot.rigidbody->isKinematic);
    EXPECT_TRUE(bot.canCancelNavMesh) << "left as it was";
    const Vec3 to = bot.navMeshAgent->Destination();
    // The area is 2 wide, so the accepted points reach half its size from the centre: 5 to 7 in x
    // and 11 to 13 in z. The arrival check below therefore uses the chosen point, not the centre.
    EXPECT_LE(std::abs(to.x - 6), 1.0f);
    EXPECT_LE(std::abs(to.z - 12), 1.0f);

    for (int i = 0; i < 600 && bot.navMeshAgent->IsEnabled(); ++i) Frame();
    EXPECT_FALSE(bot.navMeshAgent->IsEnabled()) << "arrived, steering again";
    EXPECT_LT(Flat(bot.GetTransform().Position(), to), 0.15f);
    Frames(60);
    EXPECT_TRUE(bot.rigidbody->isKinematic) << "for the rest of the stage";
}

// One stage and the pickup its trigger must find without a destination of its own. The coin is
// listed by a CoinRandom, while the daisy stands alone.
struct TargetRow {
    const char* stage;
    bool coin;  // else the daisy
};

// googletest finds PrintTo by argument-dependent lookup to describe a parameter, so it has to stay
// in the namespace of TargetRow.
void PrintTo(const TargetRow& row, std::ostream* out) {
    *out << row.stage << (row.coin ? ", to the coin" : ", to the daisy");
}

class PickupTargetTest : public BotTriggersTest, public ::testing::WithParamInterface<TargetRow> {};

// bot.position is the hand-over point: the trigger stores the target there during the countdown,
// and the first running frame gives it to the agent and resets it to zero.
TEST_P(PickupTargetTest, ATargetTakenDuringTheCountdownIsAppliedOnTheFirstRunningFrame) {
    CreateStage(GetParam().stage);
    const Vec3 target{5, 0.5f, 9};
    SceneObject& pickup = CreateArea("Pickup", target, {1, 1, 1});
    if (GetParam().coin) {
        auto& coin = pickup.AddComponent<CoinObject>();
        CreateArea("Coins", {0, 0, 0}, {1, 1, 1}).AddComponent<CoinRandom>().coinObjects = {&coin};
    } else {
        pickup.AddComponent<DaisyObject>();
    }
    CreateVolume("Send", {0, 1, 0}, {3, 2, 3}).AddComponent<NavMeshActiveTrigger>();
    EnemyObject& bot = CreateBot({0, 0, 0});  // standing in the volume from the start
    // Set to true so that the false expected below can come from nothing but the trigger.
    bot.canCancelNavMesh = true;

    Frames(30);

    EXPECT_EQ(bot.position, target) << "kept for the start";
    EXPECT_FALSE(bot.canCancelNavMesh);
    EXPECT_FALSE(bot.navMeshAgent->IsEnabled());
    EXPECT_EQ(bot.GetTransform().Position(), Vec3(0, 0, 0));

    stages->hasStarted = true;
    Frame();

    EXPECT_EQ(bot.position, Vec3::Zero());
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
    EXPECT_EQ(bot.navMeshAgent->Destination(), target);
    // The straight way from the origin to (5, 9) is about 10.3 long; the simulated time must take
    // more than 2 off it.
    const float left = bot.navMeshAgent->RemainingDistance();
    Simulate(1);
    EXPECT_LT(bot.navMeshAgent->RemainingDistance(), left - 2) << "on its way";
}

// Test names must be unique and free of spaces, so each stage name goes through CaseName and may
// appear in one row only.
INSTANTIATE_TEST_SUITE_P(Stages, PickupTargetTest,
                         ::testing::Values(TargetRow{"Collect Coin", true},
                                           TargetRow{"Chasing Daises", false}),
                         [](const auto& info) { return CaseName(info.param.stage); });

TEST_F(BotTriggersTest, OnGuessingFloorWithAnEmptyTrailANavigationTriggerOnlyResetsTheTileIndex) {
    CreateStage("Guessing Floor");
    CreateArea("Path", {0, 0, 0}, {1, 1, 1}).AddComponent<TipToeAdd>();
    // The volume starts at z = 18.5, out of the bot's reach, which leaves the direct Send as the
    // one contact with the trigger.
    auto& trigger = CreateVolume("Edge", {0, 1, 20}, {3, 2, 3}).AddComponent<NavMeshActiveTrigger>();
    EnemyObject& bot = CreateBot({0, 0, 0});
    // Both values differ from what a trail with tiles would leave: 4 shows the reset, and false
    // would turn true if the bot were sent off.
    bot.tiptoeIndex = 4;
    bot.canCancelNavMesh = false;
    Frames(5);

    trigger.Send(bot);

    EXPECT_EQ(bot.tiptoeIndex, 0);
    EXPECT_FALSE(bot.canCancelNavMesh);
    EXPECT_FALSE(bot.navMeshAgent->IsEnabled());
    EXPECT_EQ(bot.position, Vec3::Zero());
}

TEST_F(BotTriggersTest, OnGuessingFloorANavigationTriggerSendsTheBotToTheTrailsHead) {
    CreateStage("Guessing Floor");
    constexpr Vec3 kHead{0, 0, 10};
    // The tiles lie at z = 4, 10 and 4, so the head is index 1, neither the first nor the newest
    // entry.
    CreateTrail({{0, 0, 4}, kHead, {4, 0, 4}});  // the last one found late, behind the head
    auto& trigger = CreateVolume("Edge", {0, 1, -10}, {3, 2, 3}).AddComponent<NavMeshActiveTrigger>();
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.canCancelNavMesh = false;
    Frames(5);

    trigger.Send(bot);

    EXPECT_EQ(bot.tiptoeIndex, 1);
    EXPECT_TRUE(bot.canCancelNavMesh);
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
    EXPECT_TRUE(OnTile(bot.navMeshAgent->Destination(), kHead, NavMeshActiveTrigger::kAreaFraction));
}

TEST_F(BotTriggersTest, OnAMatchFloorANavigationTriggerKeepsTheBotUnderNavigation) {
    CreateStage("Shape Sharp");
    auto& trigger = CreateVolume("Edge", {0, 1, 20}, {3, 2, 3}).AddComponent<NavMeshActiveTrigger>();
    EnemyObject& bot = CreateBot({0, 0, 0});
    Frames(5);
    trigger.Send(bot);
    EXPECT_FALSE(bot.canCancelNavMesh);
    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
    // Navigation is switched on without a target: the agent holds the bot, and a destination has
    // to come from elsewhere.
    EXPECT_FALSE(bot.navMeshAgent->HasDestination()) << "its destination is not changed";
}

TEST_F(BotTriggersTest, OnOtherStagesANavigationTriggerWithoutADestinationDoesNothing) {
    CreateStage("Gate Crash");
    auto& trigger = CreateVolume("Edge", {0, 1, 20}, {3, 2, 3}).AddComponent<NavMeshActiveTrigger>();
    EnemyObject& bot = CreateBot({0, 0, 0});
    Frames(5);
    trigger.Send(bot);
    EXPECT_TRUE(bot.canCancelNavMesh);
    EXPECT_FALSE(bot.navMeshAgent->IsEnabled());
    EXPECT_FALSE(bot.rigidbody->isKinematic);
}

TEST_F(BotTriggersTest, AChanceJumpTriggerDoesNothingBeforeTheStart) {
    CreateStage("Door Jump");
    CreateVolume("Gap", {0, 1, 0}, {3, 2, 3}).AddComponent<ChanceJumpTrigger>();
    EnemyObject& bot = CreateBot({0, 0, 0});
    // ChanceJump would switch the agent off and rewrite isJump. Both are set beforehand, so ten
    // frames inside the volume would reveal a call made too early.
    bot.HeadFor({0, 0, 10});
    bot.simpleCharacterController->isJump = true;

    Frames(10);

    EXPECT_TRUE(bot.navMeshAgent->IsEnabled());
    EXPECT_TRUE(bot.simpleCharacterController->isJump);
}

TEST_F(BotTriggersTest, AChanceJumpTriggerHandsARunningBotBackToItsInputs) {
    CreateStage("Door Jump");
    CreateVolume("Gap", {0, 1, 3}, {6, 2, 1}).AddComponent<ChanceJumpTrigger>();
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.timer = 100;
    stages->hasStarted = true;
    Frames(5);
    bot.HeadFor({0, 0, 10});

    for (int i = 0; i < 90 && bot.navMeshAgent->IsEnabled(); ++i) Frame();

    EXPECT_FALSE(bot.navMeshAgent->IsEnabled());
    // The volume ends at z = 3.5 and the destination is at z = 10, so a bot stopped before 4.5 was
    // released by the trigger and did not simply arrive.
    EXPECT_LT(bot.GetTransform().Position().z, 4.5f);
}

TEST_F(BotTriggersTest, AJumpTriggerWithSeeSawsMakesTheBotJumpAndWaitUntilItLeaves) {
    CreateStage("Swaying Platform");
    SceneObject& seeSawObject = CreateArea("SeeSaw", {0, -20, 40}, {1, 1, 1});
    // Kinematic, so the board does not fall while the frames run.
    seeSawObject.AddComponent<Rigidbody>().isKinematic = true;
    auto& seeSaw = seeSawObject.AddComponent<SeeSawObject>();  // no hinge: reads level
    SceneObject& volume = CreateVolume("Ledge", {0, 1, 0}, {3, 2, 3});
    auto& trigger = volume.AddComponent<JumpTrigger>();
    trigger.seeSawObjects = {&seeSaw};
    EnemyObject& bot = CreateBot({0, 0, 0});

    Frame();  // before the start the trigger acts too

    EXPECT_EQ(bot.seeSawObjects, &trigger.seeSawObjects) << "the trigger's own array, shared";
    EXPECT_TRUE(bot.simpleCharacterController->isJump);

    // z = 10 is outside the volume, which ends at 1.5; the exit is noticed in the next frame.
    bot.GetTransform().SetPosition({0, 0, 10});
    Frame();
    EXPECT_EQ(bot.seeSawObjects, nullptr) << "leaving ends the wait";
}

TEST_F(BotTriggersTest, AJumpTriggerWithoutSeeSawsStillJumpsAndLeavesTheBotsListAlone) {
    CreateStage("Wobbly Heights");
    auto& trigger = CreateVolume("Ledge", {0, 1, 0}, {3, 2, 3}).AddComponent<JumpTrigger>();
    // The bot holds a bare pointer to a list it does not own, so the vector must live as long as
    // the bot may read it.
    std::vector<Ref<SeeSawObject>> earlier;
    EnemyObject& bot = CreateBot({0, 0, 0});
    bot.seeSawObjects = &earlier;
    stages->hasStarted = true;
    bot.timer = 100;

    float highest = 0;
    Frame();
    EXPECT_EQ(bot.seeSawObjects, &earlier);
    // The peak over 20 frames is kept, because the bot may already be falling again when the loop
    // ends.
    for (int i = 0; i < 20; ++i) {
        Frame();
        highest = std::max(highest, bot.GetTransform().Position().y);
    }
    EXPECT_GT(highest, 0.5f) << "the request was answered at the next grounded frame";
    (void)trigger;
}

TEST_F(BotTriggersTest, DestroyingAJumpTriggerEndsTheWaitOfTheBotsHoldingItsList) {
    CreateStage("Swaying Platform");
    SceneObject& volume = CreateVolume("Ledge", {0, 1, 30}, {3, 2, 3});
    auto& trigger = volume.AddComponent<JumpTrigger>();
    EnemyObject& bot = CreateBot({0, 0, 0});
    // Assigned by hand with the bot 30 away from the volume, so leaving it cannot clear the
    // pointer; the trigger's destruction must, or the bot would keep the address of a freed list.
    bot.seeSawObjects = &trigger.seeSawObjects;

    scene().Destroy(volume);
    Frame();

    EXPECT_EQ(bot.seeSawObjects, nullptr);
}

}  // namespace
}  // namespace scramble::testing
