// Arrivals and drop-outs against the round's quota, the round-end waits, and what each round end
// leads to: the awards, the field carried to the next round and the panels closed.
#include <gtest/gtest.h>

#include <set>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/EliminatePanel.h"
#include "flow/panels/QualifiedPanel.h"
#include "flow/panels/RankPanel.h"
#include "flow/panels/ReturnLobbyPanel.h"
#include "flow/panels/RoundOverPanel.h"
#include "flow/panels/WaitingPanel.h"
#include "platform/tween/Tweens.h"
#include "player/PlayerManager.h"
#include "shell/GameManager.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// The tests feed RankManager by direct reports and then let simulated time pass, so a round's
// outcome follows from the counts reported and the waits run, not from how anyone moves.
class RankManagerTest : public testing::FlowGame {
protected:
    RankManager& rank() { return *RankManager::Instance(); }
    PlayerManager& player() { return *PlayerManager::Instance(); }
    /// Lets the round-over panel's two seconds pass, so that its continuation runs.
    void PassRoundOver() { Simulate(2.05f); }
};

TEST_F(RankManagerTest, APlayerArrivingFifthWaitsSevenToFifteenSecondsRedrawnByEveryLaterArrival) {
    EnterRound(1, kRace);
    // Four bots first make the player the fifth arrival. They also show that arrivals short of the
    // quota leave the wait unstarted while the player is still out on the course.
    BotsArrive(4);
    EXPECT_FALSE(rank().isWaiting) << "bots alone start no wait";

    rank().InGoal(true);
    ASSERT_TRUE(rank().isWaiting);
    // The set keeps distinct values: the wait drawn at the player's arrival and then one more
    // after each of six further arrivals. The total reaches 11, well short of the quota of 20, so
    // the quota cannot end the round here.
    std::set<float> draws = {rank().waitTimer};
    for (int i = 0; i < 6; ++i) {
        BotsArrive(1);
        draws.insert(rank().waitTimer);
    }
    for (float wait : draws) {
        EXPECT_GE(wait, 7.0f);
        EXPECT_LE(wait, 15.0f);
    }
    // Two different values are enough to prove a redraw. Asking for seven would fail whenever two
    // draws happened to agree.
    EXPECT_GT(draws.size(), 1u) << "later arrivals redraw the wait";

    // The last draw is the one in force. Running to 0.1 s before it and then 0.2 s further puts
    // the two checks on either side of its end.
    float left = rank().waitTimer;
    Simulate(left - 0.1f);
    EXPECT_FALSE(rank().isEndGame);
    Simulate(0.2f);
    EXPECT_TRUE(rank().isEndGame);
    EXPECT_TRUE(rank().isPlayerQualified);
    EXPECT_FALSE(rank().playerEliminated);
}

TEST_F(RankManagerTest, TheTwentiethArrivalEndsTheRoundBeforeTheWaitRunsOut) {
    EnterRound(1, kRace);
    BotsArrive(4);
    rank().InGoal(true);
    // 4 bots, the player and 14 more make 19, one short of the quota. The next single arrival must
    // therefore be what ends the round, with the player's wait still running.
    BotsArrive(14);
    EXPECT_FALSE(rank().isEndGame);
    BotsArrive(1);
    EXPECT_TRUE(rank().isEndGame);
    EXPECT_FALSE(rank().isWaiting);
    EXPECT_EQ(rank().qualifiedPlayers, 0) << "the round end zeroes the count";
    EXPECT_EQ(rank().lastQualifiedPlayers, 20) << "and keeps what the round ended with";
}

TEST_F(RankManagerTest, TwentyBotsFirstPutThePlayerOutAndEndTheRoundTwoSecondsLater) {
    EnterRound(1, kRace);
    BotsArrive(19);
    EXPECT_FALSE(rank().playerEliminated);
    BotsArrive(1);
    EXPECT_TRUE(rank().playerEliminated);
    EXPECT_FALSE(rank().isPlayerQualified);
    EXPECT_TRUE(EliminatePanel::Instance()->IsActive());
    EXPECT_EQ(rank().qualifiedPlayers, 20) << "never counted past the quota";

    // Further reports before the notice's continuation do the same again; the round still ends once.
    BotsArrive(3);
    EXPECT_EQ(rank().qualifiedPlayers, 20);
    // 1.9 s and then 0.2 s more straddle the two seconds between the player being put out and the
    // round end.
    Simulate(1.9f);
    EXPECT_FALSE(rank().isEndGame);
    Simulate(0.2f);
    EXPECT_TRUE(rank().isEndGame);
    EXPECT_FALSE(EliminatePanel::Instance()->IsActive());
    EXPECT_TRUE(RoundOverPanel::Instance()->IsActive());
    // The quota was reported full or overfull four times. If each report had left its own
    // continuation behind, or the round had ended more than once, more than one call would be
    // pending now.
    EXPECT_EQ(engine().GetTweens().Count(), 1u) << "only the round-over panel's call is pending";
}

TEST_F(RankManagerTest, APlayerArrivingExactlyTwentiethEndsTheRoundAtOnceAndCarriesOn) {
    EnterRound(1, kRace);
    BotsArrive(19);
    rank().InGoal(true);
    EXPECT_TRUE(rank().isEndGame);
    EXPECT_TRUE(rank().isPlayerQualified);
    EXPECT_FALSE(rank().playerEliminated);
    EXPECT_FALSE(EliminatePanel::Instance()->IsActive());
}

TEST_F(RankManagerTest, APlayerArrivingAfterTheQuotaFilledEndsTheRoundAtOnceWithBothFlagsSet) {
    EnterRound(1, kRace);
    BotsArrive(20);
    // One second lies inside the two-second delay that the full quota started, so the round is
    // still open and it is the player's own arrival that ends it.
    Simulate(1.0f);
    rank().InGoal(true);
    EXPECT_TRUE(rank().isEndGame);
    EXPECT_TRUE(rank().isPlayerQualified);
    EXPECT_TRUE(rank().playerEliminated);
    EXPECT_EQ(rank().totalPlayers, 20);
}

TEST_F(RankManagerTest, InTheFinalTheFirstArrivalEndsTheRoundAndThePlayersFirstPlaceIsTheTitle) {
    EnterRound(3, kRace);
    // The count is taken before the arrival and compared as a difference, so the check does not
    // depend on what the player's record starts with.
    int wins = player().winCount;
    rank().InGoal(true);
    EXPECT_TRUE(rank().isEndGame);
    PassRoundOver();
    EXPECT_TRUE(player().playerIsChampion);
    EXPECT_EQ(player().winCount, wins + 1);
}

TEST_F(RankManagerTest, ArrivingInTheFinalAfterABotGivesNoTitleAndEndsTheGame) {
    EnterRound(3, kRace);
    // The final's quota is a single arrival, so one bot fills it and puts the player out. The
    // player's later arrival still ends the round at once but cannot win the title.
    BotsArrive(1);
    EXPECT_TRUE(EliminatePanel::Instance()->IsActive());
    rank().InGoal(true);
    EXPECT_TRUE(rank().isEndGame);
    EXPECT_TRUE(EnemyManager::Instance()->enemyList.empty()) << "a lost final removes the bots at once";
    PassRoundOver();
    EXPECT_FALSE(player().playerIsChampion);
    EXPECT_TRUE(ReturnLobbyPanel::Instance()->IsActive());
    EXPECT_FALSE(StageManager::Instance()->currentStageObject) << "the final's stage is destroyed";
}

TEST_F(RankManagerTest, APlayerDroppingOutFourthInRoundTwoEndsTheRoundOneSecondAfterTheLastDropOut) {
    EnterRound(2, kElimination);
    BotsDropOut(3);
    EXPECT_FALSE(rank().isWaiting) << "while the player is in, drop-outs below the quota start no wait";
    // The player's own drop-out starts the one-second wait at 4 of 10, although the quota is far
    // from full.
    rank().InEliminate(true);
    EXPECT_TRUE(rank().playerEliminated);
    EXPECT_FALSE(rank().isPlayerQualified);
    EXPECT_FLOAT_EQ(rank().waitTimer, 1.0f);

    Simulate(0.5f);
    BotsDropOut(1);
    EXPECT_FLOAT_EQ(rank().waitTimer, 1.0f) << "each later drop-out restarts the second";
    EXPECT_TRUE(rank().playerEliminated) << "flags stay once the player is out";
    // This is 1.4 s after the player dropped out but 0.9 s after the last bot did. An open round
    // here shows that the wait was restarted; 0.15 s more takes it past the full second.
    Simulate(0.9f);
    EXPECT_FALSE(rank().isEndGame);
    Simulate(0.15f);
    EXPECT_TRUE(rank().isEndGame);
    // Three bots, the player and one more bot make 5 drop-outs from a field of 20. The next field
    // is 20 less the quota of 10, which is 10, and not 20 less 5.
    EXPECT_EQ(rank().totalPlayers, 10) << "the quota, not the count reached, sizes the next field";
    EXPECT_EQ(rank().lastEliminatedPlayers, 5);
}

TEST_F(RankManagerTest, TheFinalsNinthDropOutOpensNoQualifiedPanelAndGivesTheTitleASecondLater) {
    EnterRound(3, kElimination);
    // The quota in the final is nine, so eight drop-outs leave the round one short, with no wait
    // started.
    BotsDropOut(8);
    EXPECT_FALSE(rank().isWaiting);
    BotsDropOut(1);
    EXPECT_EQ(rank().eliminatedPlayers, 9);
    EXPECT_FALSE(QualifiedPanel::Instance()->IsActive());
    EXPECT_TRUE(rank().isWaiting);
    Simulate(1.05f);
    ASSERT_TRUE(rank().isEndGame);
    PassRoundOver();
    EXPECT_TRUE(player().playerIsChampion) << "9 drop-outs = a field of 10 less one";
}

TEST_F(RankManagerTest, DropOutsWhileTheQualifiedPanelShowsChangeNothing) {
    EnterRound(1, kElimination);
    BotsDropOut(10);
    EXPECT_TRUE(QualifiedPanel::Instance()->IsActive());
    EXPECT_TRUE(rank().isPlayerQualified);
    ASSERT_TRUE(rank().isWaiting);
    // Some of the wait has to run off first. Straight after the tenth drop-out a restarted wait
    // would hold the same value as an untouched one, and the comparison below would prove nothing.
    Simulate(0.5f);
    float left = rank().waitTimer;
    BotsDropOut(2);
    EXPECT_EQ(rank().eliminatedPlayers, 10);
    EXPECT_FLOAT_EQ(rank().waitTimer, left) << "the wait is not restarted";
    Simulate(left + 0.05f);
    EXPECT_TRUE(rank().isEndGame);
    EXPECT_EQ(rank().totalPlayers, 20);
}

TEST_F(RankManagerTest, WithTheTestSwitchThePlayersArrivalEndsTheRoundOnePointTwoSecondsLater) {
    GameManager::Existing()->isTesting = true;
    EnterRound(1, kRace);
    rank().InGoal(true);
    // The switch replaces the random wait of 7 to 15 s with a fixed one, so the checks at 1.15 s
    // and 1.25 s can bracket it closely.
    EXPECT_FLOAT_EQ(rank().waitTimer, 1.2f);
    Simulate(1.15f);
    EXPECT_FALSE(rank().isEndGame);
    Simulate(0.1f);
    EXPECT_TRUE(rank().isEndGame);
}

TEST_F(RankManagerTest, TheRoundEndClosesEveryRoundPanelAndCancelsWhatWasPending) {
    EnterRound(1, kElimination);
    BotsDropOut(10);  // qualified panel up, its two one-second steps pending
    bool lateCallRan = false;
    // A call unrelated to the panels shows that the round end cancels pending calls in general. It
    // would be due 0.8 s after EndGame, well within the 1.5 s run below.
    engine().GetTweens().DelayedCall(0.9f, [&] { lateCallRan = true; });
    Simulate(0.1f);
    rank().EndGame();

    EXPECT_FALSE(RankPanel::Instance()->IsActive());
    EXPECT_FALSE(WaitingPanel::Instance()->IsActive());
    EXPECT_FALSE(QualifiedPanel::Instance()->IsActive());
    EXPECT_FALSE(EliminatePanel::Instance()->IsActive());
    EXPECT_FALSE(ControlPanel::Instance()->IsActive());
    EXPECT_TRUE(RoundOverPanel::Instance()->IsActive());
    EXPECT_FALSE(StageManager::Instance()->hasStarted);
    EXPECT_EQ(rank().qualifiedPlayers, 0);
    EXPECT_EQ(rank().eliminatedPlayers, 0);

    // This reaches 1.6 s after the tenth drop-out, past both the 0.9 s call and the panel's first
    // one-second step, so either would have shown its effect by now if it had survived.
    Simulate(1.5f);
    EXPECT_FALSE(lateCallRan);
    EXPECT_FALSE(WaitingPanel::Instance()->IsActive()) << "the qualified panel's step was cancelled";
}

TEST_F(RankManagerTest, ReportsAfterTheRoundEndAreIgnoredUntilTheNextStageStart) {
    EnterRound(1, kRace);
    BotsArrive(19);
    rank().InGoal(true);
    ASSERT_TRUE(rank().isEndGame);
    // Both kinds of report are tried, because the closed round has to ignore drop-outs as well as
    // arrivals. Neither may disturb the zeroed counts or start a new wait.
    BotsArrive(3);
    BotsDropOut(3);
    EXPECT_EQ(rank().qualifiedPlayers, 0);
    EXPECT_EQ(rank().eliminatedPlayers, 0);
    EXPECT_FALSE(rank().isWaiting);
}

// The round reached pays the same whether the player lost by the quota or by dropping out.
struct AwardCase {
    const char* name;
    int round;
    bool elimination;
    int experience;
    int money;
};

class RankAwardTest : public RankManagerTest, public ::testing::WithParamInterface<AwardCase> {};

TEST_P(RankAwardTest, ALostRoundPaysTheAwardOfTheRoundReached) {
    const AwardCase& c = GetParam();
    EnterRound(c.round, c.elimination ? kElimination : kRace);
    // Both values are read after the round is set up and before it is lost, so the differences
    // below hold just what losing this round paid.
    int money = player().money;
    int experience = player().experience;
    if (c.elimination) {
        rank().InEliminate(true);
        Simulate(1.05f);
    } else {
        // The quota is read from the round just started: 20, 10 or 1 bots. Filling it puts the
        // player out, and the round end that pays follows two seconds later; a drop-out needs only
        // its one-second wait.
        BotsArrive(rank().maxQualifiedPlayers);
        Simulate(2.05f);
    }
    ASSERT_TRUE(rank().isEndGame);
    EXPECT_EQ(player().money - money, c.money);
    EXPECT_EQ(player().experience - experience, c.experience);
}

// Each round has two rows with equal amounts, one per way of losing. GoogleTest uses the row names
// as test name suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Rounds, RankAwardTest,
                         ::testing::Values(AwardCase{"RaceRound1", 1, false, 40, 20},
                                           AwardCase{"DropOutRound1", 1, true, 40, 20},
                                           AwardCase{"RaceRound2", 2, false, 100, 50},
                                           AwardCase{"DropOutRound2", 2, true, 100, 50},
                                           AwardCase{"RaceFinal", 3, false, 180, 90},
                                           AwardCase{"DropOutFinal", 3, true, 180, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankManagerTest, AnAwardThatReachesTheLevelThresholdRaisesTheLevel) {
    player().level = 1;
    // 60 plus the 40 paid for losing round 1 lands exactly on 100, which tests that reaching the
    // threshold is enough. The experience is kept at 100 and not reset by the new level.
    player().experience = 60;
    EnterRound(1, kRace);
    BotsArrive(20);
    Simulate(2.05f);
    EXPECT_EQ(player().experience, 100);
    EXPECT_EQ(player().level, 2);
    EXPECT_FLOAT_EQ(player().ExpPercent(), 0.5f);
}

TEST_F(RankManagerTest, TheTitlePaysOnlyTheChampionsAwardNotTheFinalsRoundAward) {
    EnterRound(3, kRace);
    int money = player().money;
    rank().InGoal(true);
    EXPECT_EQ(player().money, money) << "no round award at the round end";
    PassRoundOver();
    // Losing the final pays 90. A difference of exactly 200 shows that this was not added to the
    // champion's award.
    EXPECT_EQ(player().money - money, 200);
}

}  // namespace
}  // namespace scramble
