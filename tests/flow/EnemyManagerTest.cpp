// The bot roster as the round flow drives it: bots created on the joining markers, placed at each
// stage start, and chosen at random between rounds, a number that depends on the stage's kind and on
// whether the player carries on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "platform/physics/Rigidbody.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

class EnemyManagerTest : public testing::FlowGame {
protected:
    EnemyManager& roster() { return *EnemyManager::Instance(); }
    RankManager& rank() { return *RankManager::Instance(); }
    std::vector<EnemyObject*> Bots() {
        std::vector<EnemyObject*> out;
        for (const auto& ref : roster().enemyList)
            if (EnemyObject* bot = ref.Get()) out.push_back(bot);
        return out;
    }
    size_t Marked() {
        auto bots = Bots();
        return size_t(
            std::count_if(bots.begin(), bots.end(), [](EnemyObject* b) { return b->isEliminated; }));
    }
    bool LineUpShown() { return StageManager::Instance()->rankingObject->Object().ActiveInHierarchy(); }
};

TEST_F(EnemyManagerTest, NoBotIsAddedForZeroOrNegativeCounts) {
    roster().DestroyEnemies();
    roster().CreateEnemies(0);
    roster().CreateEnemies(-3);
    EXPECT_TRUE(roster().enemyList.empty());
}

TEST_F(EnemyManagerTest, BotKStandsOnMarkerKWhateverTheBatches) {
    roster().DestroyEnemies();
    for (int batch : {1, 5, 3, 16, 4}) roster().CreateEnemies(batch);
    ASSERT_EQ(roster().enemyList.size(), 29u);
    Simulate(0.5f);  // the drop-in height tweens are over; x and z never move
    Transform& markers = roster().GetTransform();
    ASSERT_GE(markers.ChildCount(), 29u);
    for (size_t k = 0; k < 29; ++k) {
        Vec3 at = roster().enemyList[k]->GetTransform().Position();
        Vec3 marker = markers.GetChild(k)->Position();
        EXPECT_NEAR(at.x, marker.x, 1e-4f) << "bot " << k;
        EXPECT_NEAR(at.z, marker.z, 1e-4f) << "bot " << k;
        EXPECT_GE(at.y, -1.5f - 1e-4f);
        EXPECT_LE(at.y, 1.5f + 1e-4f);
        EXPECT_TRUE(roster().enemyList[k]->rigidbody->isKinematic);
    }
}

TEST_F(EnemyManagerTest, AStageStartRemovesEveryMarkedBotAndLeavesAnInactiveUnmarkedOneAlone) {
    roster().DestroyEnemies();
    roster().CreateEnemies(6);
    Simulate(0.5f);  // the drop-in tweens are over
    std::vector<EnemyObject*> bots = Bots();
    bots[1]->isEliminated = true;
    bots[4]->isEliminated = true;
    bots[4]->Object().SetActive(false);  // marked and inactive: removed all the same
    bots[2]->Object().SetActive(false);  // unmarked and inactive: kept, not placed
    Vec3 asideAt = bots[2]->GetTransform().Position();

    UseStageEverywhere(kRace);
    StageManager::Instance()->ResetStage();
    StageManager::Instance()->StartStage();
    EXPECT_EQ(Bots(), (std::vector<EnemyObject*>{bots[0], bots[2], bots[3], bots[5]}));
    for (EnemyObject* bot : {bots[0], bots[3], bots[5]}) {
        EXPECT_FALSE(bot->rigidbody->isKinematic);
        Vec3 at = bot->GetTransform().Position();
        EXPECT_FLOAT_EQ(at.y, 1.0f) << "on the first checkpoint";
        EXPECT_LE(std::abs(at.x), 6.0f);
        EXPECT_LE(std::abs(at.z), 6.0f);
    }
    Frame();
    EXPECT_EQ(bots[2]->GetTransform().Position(), asideAt);
    EXPECT_TRUE(bots[2]->rigidbody->isKinematic);
}

// How many bots carry on: a race keeps the quota less the player when the player carries on; an
// elimination stage drops its quota, one fewer when the player is one of those out.
struct SelectionCase {
    const char* name;
    int round;
    bool elimination;
    bool playerCarriesOn;
    size_t marked;  // bots with isEliminated set after the selection
};

class SelectionTest : public EnemyManagerTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, TheLineUpMarksTheBotsThatDoNotCarryOn) {
    const SelectionCase& c = GetParam();
    EnterRound(c.round, c.elimination ? kElimination : kRace);
    size_t field = Bots().size();
    if (c.elimination) {
        if (c.playerCarriesOn)
            BotsDropOut(rank().maxEliminatedPlayers);
        else
            rank().InEliminate(true);
    } else {
        BotsArrive(rank().maxQualifiedPlayers - (c.playerCarriesOn ? 1 : 0));
        if (c.playerCarriesOn) rank().InGoal(true);
    }
    ASSERT_TRUE(RunUntil([&] { return LineUpShown(); }, 5));
    EXPECT_EQ(rank().isPlayerQualified && !rank().playerEliminated, c.playerCarriesOn);
    EXPECT_EQ(Marked(), c.marked);
    EXPECT_EQ(Bots().size(), field) << "nobody leaves the roster before the next stage start";
}

INSTANTIATE_TEST_SUITE_P(Rounds, SelectionTest,
                         ::testing::Values(SelectionCase{"Race1PlayerIn", 1, false, true, 29 - 19},
                                           SelectionCase{"Race1PlayerOut", 1, false, false, 29 - 20},
                                           SelectionCase{"Race2PlayerIn", 2, false, true, 19 - 9},
                                           SelectionCase{"Race2PlayerOut", 2, false, false, 19 - 10},
                                           SelectionCase{"Elimination1PlayerIn", 1, true, true, 10},
                                           SelectionCase{"Elimination1PlayerOut", 1, true, false, 9},
                                           SelectionCase{"Elimination2PlayerIn", 2, true, true, 10},
                                           SelectionCase{"Elimination2PlayerOut", 2, true, false, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyManagerTest,
       BotsKeptAfterARaceAreKinematicAndUprightWhileAfterAnEliminationStageTheyAreLeftAsTheyWere) {
    for (bool elimination : {false, true}) {
        EnterRound(1, elimination ? kElimination : kRace);
        for (EnemyObject* bot : Bots()) {
            bot->GetTransform().SetRotation(Quat::Euler(0, 90, 20));
            bot->rigidbody->SetVelocity({1, 2, 3});
        }
        rank().isPlayerQualified = true;
        roster().SelectEnemiesNext();
        for (EnemyObject* bot : Bots()) {
            EXPECT_EQ(bot->rigidbody->Velocity(), Vec3::Zero());
            EXPECT_TRUE(bot->canCancelNavMesh || bot->isEliminated);
            if (bot->isEliminated) continue;
            if (elimination) {
                EXPECT_FALSE(bot->rigidbody->isKinematic) << "as the stage start left it";
            } else {
                EXPECT_TRUE(bot->rigidbody->isKinematic);
                EXPECT_LT(Distance(bot->GetTransform().Up(), Vec3{0, 1, 0}), 1e-4f);
            }
        }
        StageManager::Instance()->DestroyStage();
        Frame();
    }
}

}  // namespace
}  // namespace scramble
