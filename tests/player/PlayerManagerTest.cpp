// The player manager: the experience and money rules, the saved preferences they write, the costume
// body on the avatar, and what each screen does with the avatar, its physics and the display objects.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "FlowGame.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/GameStatsPanel.h"
#include "platform/anim/Animator.h"
#include "platform/mover/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PreferenceStore.h"
#include "player/OrbitingCamera.h"
#include "player/PlayerManager.h"
#include "player/PlayerObject.h"
#include "player/SimpleCharacterController.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// The helpers look their objects up anew on each call and dereference them unchecked, so a test
// may use them only while the manager, its avatar and the avatar's components exist.
class PlayerManagerTest : public testing::FlowGame {
protected:
    PlayerManager& player() { return *PlayerManager::Instance(); }
    SceneObject& Avatar() { return *player().characterObject.Get(); }
    Rigidbody& Body() { return *Avatar().GetComponent<Rigidbody>(); }
    SimpleCharacterController& Controller() { return *Avatar().GetComponent<SimpleCharacterController>(); }
    /// A second handle on the game's preference file, as the next run of the game would open it.
    std::unique_ptr<PreferenceStore> SavedStore() {
        // A new store is built for each call, so take it after the change under test; a handle
        // opened earlier may not show what the game saved later.
        return std::make_unique<PreferenceStore>(dir.Path() / "data");
    }
    // Each direct child adds 0 or 1, however many animators lie below it, so the result counts
    // bodies and not animators. An animator on the avatar itself is not counted.
    size_t CostumeBodiesOnTheAvatar() {
        size_t n = 0;
        for (Transform* child : Avatar().transform.Children())
            n += child->Object().GetComponentInChildren<Animator>(true) != nullptr;
        return n;
    }
};

// The first three numbers are the state before the award and the award itself, the rest what must
// come out. Despite its name, percentAfter is a fraction: 0.8 stands for four fifths.
struct ExperienceCase {
    int level, experience, award;
    int levelAfter, experienceAfter;
    float percentAfter;
};

TEST_F(PlayerManagerTest, AnAwardRaisesTheLevelOnlyOnceTheThresholdIsReached) {
    // The rows fix the threshold for leaving a level at 100 times that level. In the first, 400
    // passes 100, 200 and 300 and meets 400, so level 1 becomes 5, and the bar shows 400 of the
    // 500 now needed, 0.8.
    const ExperienceCase table[] = {
        {1, 0, 400, 5, 400, 0.8f},              // several levels at once
        {1, 60, 40, 2, 100, 0.5f},              // exactly the threshold
        {3, 250, 40, 3, 290, 290.0f / 300.0f},  // below it
        {2, 150, 50, 3, 200, 200.0f / 300.0f},  // experience is cumulative, never reset on level-up
        {1, 0, 0, 1, 0, 0.0f},
    };
    for (const ExperienceCase& row : table) {
        // Level and experience are both overwritten for each row, so no row depends on what an
        // earlier award left behind.
        player().level = row.level;
        player().experience = row.experience;
        player().AddExperience(row.award);
        EXPECT_EQ(player().level, row.levelAfter) << row.level << "/" << row.experience << " +" << row.award;
        EXPECT_EQ(player().experience, row.experienceAfter);
        EXPECT_NEAR(player().ExpPercent(), row.percentAfter, 1e-5f);
    }
}

TEST_F(PlayerManagerTest, MoneyIsSavedAfterEveryChangeAndNeverGoesBelowZero) {
    player().AddMoney(30);
    // The fallback of -1 is a sum the money rule cannot produce, so a missing key cannot pass for
    // a saved amount, not even for the 0 expected below.
    EXPECT_EQ(SavedStore()->GetInt("Money", -1), 30);
    // The limit is inclusive: 30 in hand pays for 30 but not for 31.
    EXPECT_TRUE(player().IsEnough(30));
    EXPECT_FALSE(player().IsEnough(31));
    // Taking 50 from 30 would give -20; the balance must stop at 0, and that 0 must be saved too.
    player().DeductMoney(50);
    EXPECT_EQ(player().money, 0);
    EXPECT_EQ(SavedStore()->GetInt("Money", -1), 0);
}

TEST_F(PlayerManagerTest, MoneyAndWinsStopAtTheirLargestValueInsteadOfTurningNegative) {
    constexpr int kMost = std::numeric_limits<int>::max();
    struct Row {
        const char* what;
        int before;
        std::function<void(PlayerManager&)> change;
        int after;
    };
    // Each row but the last would leave the range of int if computed plainly. Deducting the lowest
    // int from 10 amounts to adding 2147483648, one more than an int can hold, so even negating
    // the amount first would overflow. The last row checks that the full range can still be spent
    // down to exactly 0.
    const Row rows[] = {
        {"award past the top", kMost - 5, [](PlayerManager& p) { p.AddMoney(200); }, kMost},
        {"award at the top", kMost, [](PlayerManager& p) { p.AddMoney(1); }, kMost},
        {"deduction of the lowest int", 10,
         [](PlayerManager& p) { p.DeductMoney(std::numeric_limits<int>::min()); }, kMost},
        {"deduction of the largest int", kMost, [](PlayerManager& p) { p.DeductMoney(kMost); }, 0},
    };
    for (const Row& row : rows) {
        player().money = row.before;
        row.change(player());
        EXPECT_EQ(player().money, row.after) << row.what;
        EXPECT_EQ(SavedStore()->GetInt("Money", -1), row.after) << row.what;
    }

    // Both counters start at the top, so the win and the money award that come with the title each
    // have to hold at the limit on the way through a real final.
    player().winCount = kMost;
    player().money = kMost;
    EnterRound(3, kRace);
    RankManager::Instance()->InGoal(true);
    ASSERT_TRUE(RunUntil([] { return GameStatsPanel::Instance()->IsActive(); }, 6));
    EXPECT_EQ(SavedStore()->GetInt("WinCount", -1), kMost);
    EXPECT_EQ(SavedStore()->GetInt("Money", -1), kMost);
}

TEST_F(PlayerManagerTest, AFreshInstallationStartsWithNoWinsNoMoneyAndTheFirstCostumeAndWritesNothing) {
    EXPECT_EQ(player().winCount, 0);
    EXPECT_EQ(player().money, 0);
    EXPECT_EQ(player().costumeKey, "costume_1");
    EXPECT_EQ(player().level, 1);
    EXPECT_EQ(player().experience, 0);
    auto store = SavedStore();
    // The keys are tested for presence and not read, because a stored default would look the same
    // as an absent key. This covers costume_1 as well, which is selected although no unlock is
    // saved for it.
    for (const char* key : {"WinCount", "Money", "CostumeIndex", "country", "costume_1", "costume_4"})
        EXPECT_FALSE(store->HasKey(key)) << key << " was written by merely starting the game";
}

TEST_F(PlayerManagerTest, SelectingACostumeTwiceLeavesOneBodyAndSavesTheSelectionAndTheUnlock) {
    // No frame runs between the two selections, so the second has to replace a body that was only
    // just put on.
    player().SaveCostume("costume_2");
    player().SaveCostume("costume_5");
    Frame();
    EXPECT_EQ(CostumeBodiesOnTheAvatar(), 1u);
    ASSERT_TRUE(player().currentCostumeObject);
    EXPECT_EQ(player().currentCostumeObject->transform.Parent(), &Avatar().transform);
    // The manager and the avatar's PlayerObject each keep a reference to the body; both must
    // follow the change, or one would still point at the replaced costume.
    EXPECT_EQ(Avatar().GetComponent<PlayerObject>()->currentBody.Get(), player().currentCostumeObject.Get());
    auto store = SavedStore();
    EXPECT_EQ(store->GetString("CostumeIndex", ""), "costume_5");
    EXPECT_EQ(store->GetInt("costume_5", 0), 1);
    EXPECT_EQ(store->GetInt("costume_2", 0), 1);
}

TEST_F(PlayerManagerTest, TheTitleSavesOneMoreWinAndTheMoneyWithTheTitleAward) {
    // The live values are what the title writes through.
    player().winCount = 3;
    player().money = 55;
    EnterRound(3, kRace);
    RankManager::Instance()->InGoal(true);
    ASSERT_TRUE(RunUntil([] { return GameStatsPanel::Instance()->IsActive(); }, 6));
    auto store = SavedStore();
    EXPECT_EQ(store->GetInt("WinCount", -1), 4);
    EXPECT_EQ(store->GetInt("Money", -1), 55 + 200);
    // A fresh player starts at level 1 with 0 experience, so the title's 400 leads to level 5, as
    // in the first row of the experience table.
    EXPECT_EQ(player().experience, 400);
    EXPECT_EQ(player().level, 5);
}

TEST_F(PlayerManagerTest, TheChampionScreenDropsTheCrownAndOpensTheStatisticsForTheFinal) {
    EnterRound(3, kRace);
    // The goal volume switches the avatar off as the player arrives.
    RankManager::Instance()->InGoal(true);
    Avatar().SetActive(false);
    // Taken before the title, because the stand is expected to move down by one unit from wherever
    // it was.
    Vec3 standBefore = player().standObject->transform.Position();
    ASSERT_TRUE(RunUntil([&] { return player().playerIsChampion; }, 2.5f));
    double titleAt = Now();

    EXPECT_TRUE(Avatar().ActiveSelf()) << "the crown needs someone to land on";
    EXPECT_TRUE(Body().isKinematic);
    EXPECT_FALSE(Controller().IsEnabled());
    EXPECT_FALSE(player().orbitingCamera->IsEnabled());
    EXPECT_LT(Distance(Avatar().transform.Position(), Vec3{0, -1, -6}), 1e-4f);
    EXPECT_NEAR(player().standObject->transform.Position().y, standBefore.y - 1, 1e-4f);
    EXPECT_TRUE(player().crownObject->ActiveSelf());
    EXPECT_FALSE(StageManager::Instance()->currentStageObject) << "the final's stage is gone";

    ASSERT_TRUE(RunUntil([] { return GameStatsPanel::Instance()->IsActive(); }, 3));
    // Both moments are noticed only at whole frames, hence the slack of two and a half frames
    // around the two seconds.
    EXPECT_NEAR(Now() - titleAt, 2.0, 2.5 * kFrame) << "one second of crown, one of waiting";
    EXPECT_FALSE(player().crownObject->ActiveSelf()) << "the statistics screen puts the crown away";
}

TEST_F(PlayerManagerTest, OnlyTheStageSwitchesTheCameraAndTheControllerOnAndTheLineUpKeepsTheBodyDynamic) {
    // Menu, stage and line-up follow one another in a single run, so each screen must also undo
    // the switches the one before it left.
    player().ActivePlayerAtMenu();
    EXPECT_TRUE(Body().isKinematic);
    EXPECT_FALSE(Controller().IsEnabled());
    EXPECT_FALSE(player().orbitingCamera->IsEnabled());
    EXPECT_TRUE(player().standObject->ActiveSelf());
    EXPECT_TRUE(player().startBackground->ActiveSelf());

    EnterRound(1, kRace);
    EXPECT_FALSE(Body().isKinematic);
    EXPECT_TRUE(Controller().IsEnabled());
    EXPECT_TRUE(player().orbitingCamera->IsEnabled());
    EXPECT_TRUE(ControlPanel::Instance()->IsActive());
    EXPECT_EQ(Avatar().GetComponent<PlayerObject>()->currentCheckpoint.Get(),
              StageManager::Instance()->currentStageObject->firstCheckpointObject.Get());

    player().ActiveAtCinematic({3, -1, 0});
    EXPECT_FALSE(Body().isKinematic);
    EXPECT_TRUE(Controller().IsEnabled());
    EXPECT_FALSE(player().orbitingCamera->IsEnabled());
    SceneObject& camera = player().orbitingCamera->Object();
    // The line-up spot is {3, -1, 0}, so ten units towards -z gives {3, -1, -10}. The later move
    // takes x and y to 0 and leaves z alone.
    EXPECT_LT(Distance(camera.transform.Position(), Vec3{3, -1, -10}), 1e-3f)
        << "ten units in front of the avatar";
    Simulate(2.1f);
    EXPECT_LT(Distance(camera.transform.Position(), Vec3{0, 0, -10}), 1e-3f) << "then over to the middle";
}

// A hammer or a bumper at the end of the round leaves the avatar moving; the line-up puts it on its
// stand at rest, or it flies off the stand before the line-up has shown.
TEST_F(PlayerManagerTest, TheLineUpPutsAnAvatarStillMovingFromTheRoundOnItsStandAtRest) {
    EnterRound(1, kRace);
    Body().AddForce(Vec3{14, 0, 0}, ForceMode::VelocityChange);
    Frame();
    // Without this check the test could pass on an avatar that never moved.
    ASSERT_GT(Body().Velocity().Length(), 1.0f) << "the hit is under way";
    player().ActiveAtCinematic({0, 0, 0});
    // Read with no frame in between and compared exactly, so the line-up itself must clear the
    // velocity; friction or damping has no time to do it.
    EXPECT_EQ(Body().Velocity(), Vec3::Zero());
}

// The line-up's push leaves the avatar moving; every screen that switches its physics off must stop
// it where it places it, or the avatar drifts off the statistics screen and the menus after it.
struct PhysicsOffCase {
    const char* name;
    // One of the manager's own screen methods, called on the live manager through this member
    // pointer.
    void (PlayerManager::*place)();
};

class PhysicsOffTest : public PlayerManagerTest, public ::testing::WithParamInterface<PhysicsOffCase> {};

TEST_P(PhysicsOffTest, SwitchingPhysicsOffStopsAnAvatarStillMovingFromThePush) {
    EnterRound(1, kRace);
    StageManager::Instance()->hasStarted = false;
    player().ActiveAtCinematic({0, 0, 0});
    Body().AddForce(Avatar().transform.Forward() * 5.0f, ForceMode::Impulse);
    Frames(3);
    ASSERT_GT(Body().Velocity().Length(), 1.0f) << "the push is under way";
    StageManager::Instance()->DestroyStage();
    Frame();

    (player().*GetParam().place)();
    // The screen chooses the spot, so it is read right after the call. At the speed of over 1
    // checked above, an avatar not stopped would drift about a unit in the second that follows,
    // far beyond the tolerance.
    Vec3 placed = Avatar().transform.Position();
    Simulate(1.0f);
    EXPECT_LT(Distance(Avatar().transform.Position(), placed), 1e-4f);
    // Staying in place is not enough: a velocity still held by the body could act once its physics
    // is switched on again.
    EXPECT_EQ(Body().Velocity(), Vec3::Zero());
}

INSTANTIATE_TEST_SUITE_P(Screens, PhysicsOffTest,
                         ::testing::Values(PhysicsOffCase{"Menu", &PlayerManager::ActivePlayerAtMenu},
                                           PhysicsOffCase{"Statistics", &PlayerManager::ActivePlayerAtStats},
                                           PhysicsOffCase{"Champion",
                                                          &PlayerManager::ActivePlayerAtChampion}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble
