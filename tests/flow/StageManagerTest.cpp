// The round structure: drawing each round's stage, the stage start with its quota and timer, the
// release after the count-down, and the line-up between rounds with its stands and fall-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "costumes/CostumePanel.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/GameStatsPanel.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/MainMenuPanel.h"
#include "flow/panels/RankPanel.h"
#include "flow/panels/ReturnLobbyPanel.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/mover/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "player/PlayerManager.h"
#include "player/PlayerObject.h"
#include "services/AudioManager.h"
#include "shell/GameManager.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// The helpers read the managers afresh at each call. The tests either draw stages directly through
// StageManager or play a round to its end and watch the line-up that follows.
class StageManagerTest : public testing::FlowGame {
protected:
    StageManager& stages() { return *StageManager::Instance(); }
    RankManager& rank() { return *RankManager::Instance(); }
    // Returns the living bots in roster order, leaving out references whose bot is gone. The
    // pointers are plain ones, so fetch the list again after running frames in which bots may be
    // removed.
    std::vector<EnemyObject*> Bots() {
        std::vector<EnemyObject*> out;
        for (const auto& ref : EnemyManager::Instance()->enemyList)
            if (EnemyObject* bot = ref.Get()) out.push_back(bot);
        return out;
    }
    SceneObject& Avatar() { return *PlayerManager::Instance()->characterObject.Get(); }
    static Animator* AnimatorOf(SceneObject& character) {
        return character.GetComponentInChildren<Animator>(true);
    }
    // World position of the stand with this number, counted from 0. A field of 30 uses 0 to 29,
    // with the player on one of them.
    Vec3 Stand(int index) {
        return stages().rankingObject->spawnPositionRankList[size_t(index)]->transform.Position();
    }
    /// Ends round 1 of a race with the player 20th, and runs on to the line-up.
    void WinRaceRoundOneAndReachTheLineUp() {
        // With 19 bots home the player fills the quota of 20, so the round ends at once without
        // the random wait. The three-second limit below leaves room for the round-over panel's two
        // seconds.
        BotsArrive(19);
        rank().InGoal(true);
        ASSERT_TRUE(rank().isEndGame);
        ASSERT_TRUE(RunUntil([&] { return stages().rankingObject->Object().ActiveInHierarchy(); }, 3));
    }
    /// Draws a game's first two stages the way the announcements do, the first one destroyed between.
    std::string DrawRoundTwoName() {
        stages().ResetStage();
        stages().DestroyStage();
        Frame();
        stages().NextStage();
        // The name is copied while the stage still exists, because the object holding it is
        // destroyed before the function returns.
        std::string name = stages().currentStageObject->stageName;
        stages().DestroyStage();
        Frame();
        return name;
    }
};

TEST_F(StageManagerTest, TheNextRoundNeverDrawsAStageOfTheNameJustPlayed) {
    stages().stageDict[1] = {TemplateRef{kRace}};
    // RaceTwin is another resource with the same stage name as Race, so comparing paths would let
    // it through. Only OtherRace is allowed, and 25 games make it practically impossible for a
    // draw without the rule to pass by luck.
    stages().stageDict[2] = {TemplateRef{kRaceTwin}, TemplateRef{kRace}, TemplateRef{kOtherRace}};
    for (int game = 0; game < 25; ++game) EXPECT_EQ(DrawRoundTwoName(), "Gate Crash") << "game " << game;
}

TEST_F(StageManagerTest, TheNameOfTheStageJustPlayedSurvivesItsDestruction) {
    stages().stageDict[1] = {TemplateRef{kRace}};
    stages().ResetStage();
    stages().DestroyStage();
    Frame();
    EXPECT_FALSE(stages().currentStageObject);
    EXPECT_EQ(stages().LastStageName(), "Wobbly Heights");
}

TEST_F(StageManagerTest, TheFinalMayRepeatTheFirstRoundsStage) {
    stages().stageDict[1] = {TemplateRef{kRace}};
    stages().stageDict[2] = {TemplateRef{kOtherRace}};
    // The rule looks back one round only. Round 2 was "Gate Crash", so "Wobbly Heights" from round
    // 1 is allowed again in the final.
    stages().stageDict[3] = {TemplateRef{kRace}};
    DrawRoundTwoName();
    stages().NextStage();
    EXPECT_EQ(stages().currentStage, 3);
    EXPECT_EQ(stages().currentStageObject->stageName, "Wobbly Heights");
}

TEST_F(StageManagerTest, APoolWithNoOtherNameIsDrawnOnceWithADiagnosticInsteadOfForever) {
    stages().stageDict[1] = {TemplateRef{kRace}};
    // The only entry of the pool bears the name just played, so redrawing until another name came
    // up would never finish. The stage is accepted and a diagnostic is logged.
    stages().stageDict[2] = {TemplateRef{kRaceTwin}};
    EXPECT_EQ(DrawRoundTwoName(), "Wobbly Heights");
    auto diags = Log::DiagLines();
    EXPECT_TRUE(std::any_of(diags.begin(), diags.end(), [](const std::string& line) {
        // A find result of 0 means that the line begins with the tag, not merely that it contains
        // it.
        return line.find("[flow]") == 0 &&
               line.find("no stage other than 'Wobbly Heights'") != std::string::npos;
    }));
}

TEST_F(StageManagerTest, AnAnnouncedStageExistsHiddenWithTheContestantsHeld) {
    UseStageEverywhere(kRace);
    stages().ResetStage();
    ASSERT_TRUE(stages().currentStageObject);
    EXPECT_FALSE(stages().currentStageObject->Object().ActiveSelf());
    EXPECT_FALSE(stages().hasStarted);
    EXPECT_EQ(stages().currentStage, 1);
    EXPECT_EQ(rank().totalPlayers, 30);
    // The player's stand is already chosen when the stage is announced, as one of the 30 numbers
    // from 0 to 29.
    EXPECT_GE(stages().rankingObject->indexOfPlayer, 0);
    EXPECT_LE(stages().rankingObject->indexOfPlayer, 29);
}

// One round and stage kind with its expected quota: arrivals for a race, drop-outs for an
// elimination stage.
struct QuotaCase {
    const char* name;
    int round;
    bool elimination;
    int quota;
};

class StageQuotaTest : public StageManagerTest, public ::testing::WithParamInterface<QuotaCase> {};

TEST_P(StageQuotaTest, TheStageStartWritesOnlyTheQuotaOfItsOwnKind) {
    const QuotaCase& c = GetParam();
    // 7 is not a quota of any row, so a limit that still holds 7 after the start was certainly
    // left unwritten.
    rank().maxQualifiedPlayers = 7;
    rank().maxEliminatedPlayers = 7;
    EnterRound(c.round, c.elimination ? kElimination : kRace);
    EXPECT_EQ(c.elimination ? rank().maxEliminatedPlayers : rank().maxQualifiedPlayers, c.quota);
    EXPECT_EQ(c.elimination ? rank().maxQualifiedPlayers : rank().maxEliminatedPlayers, 7);
}

// Both kinds leave the same number standing. From fields of 30, 20 and 10, races let 20, 10 and 1
// through, while eliminations remove 10, 10 and 9.
INSTANTIATE_TEST_SUITE_P(Rounds, StageQuotaTest,
                         ::testing::Values(QuotaCase{"Race1", 1, false, 20}, QuotaCase{"Race2", 2, false, 10},
                                           QuotaCase{"Race3", 3, false, 1},
                                           QuotaCase{"Elimination1", 1, true, 10},
                                           QuotaCase{"Elimination2", 2, true, 10},
                                           QuotaCase{"Elimination3", 3, true, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageManagerTest, AStageWithoutATimerShowsNoTimeForTheWholeRound) {
    // A timer of 0 has to behave like no timer at all, so both stages go through the same round.
    for (const char* stage : {kZeroTimer, kRace}) {
        EnterRound(1, stage);
        EXPECT_FALSE(stages().hasTime) << stage;
        EXPECT_FALSE(RankPanel::Instance()->timerText->Object().ActiveSelf()) << stage;
        BotsArrive(19);
        rank().InGoal(true);
        // This runs past the round-over panel's two seconds, so the check below also covers the
        // time after the round has ended.
        Simulate(2.5f);
        EXPECT_FALSE(stages().hasTime) << stage;
        // Both passes share one running game, so the first stage is cleared away before the second
        // round is set up.
        stages().DestroyStage();
        Frame();
    }
}

TEST_F(StageManagerTest, TheStageTimerCountsTheCountDownAndRunsOnPastZeroWithoutEndingTheRound) {
    EnterRound(1, kTimedRace);
    EXPECT_TRUE(stages().hasTime);
    // Released as "GO!" disappears: the count-down's three seconds and the second of "GO!" are gone.
    EXPECT_NEAR(stages().timer, 56.0f, 0.1f);
    Simulate(57);
    EXPECT_LT(stages().timer, 0.0f);
    EXPECT_FALSE(rank().isEndGame);
    EXPECT_TRUE(stages().hasStarted);
}

TEST_F(StageManagerTest, TheAvatarIsHeldThroughTheCountDownAndReleasedWhenItCloses) {
    UseStageEverywhere(kRace);
    // The start is done by hand because EnterRound returns only at the release, too late to see
    // the avatar held. 29 bots and the player make up the first field of 30.
    EnemyManager::Instance()->CreateEnemies(29);
    LevelSelectPanel::Instance()->StartLevel();
    auto* mover = Avatar().GetComponent<CharacterMover>();
    ASSERT_NE(mover, nullptr);
    // Two waits separate the phases: first the announcement closes with the avatar still held,
    // then the count-down runs out and releases it.
    ASSERT_TRUE(RunUntil([&] { return !LevelSelectPanel::Instance()->IsActive(); }, 6));
    EXPECT_FALSE(mover->canMove);
    EXPECT_FALSE(stages().hasStarted);
    ASSERT_TRUE(RunUntil([&] { return stages().hasStarted; }, 5));
    EXPECT_TRUE(mover->canMove);
}

class StandNumberingTest : public StageManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(StandNumberingTest, BotsTakeTheStandsInRosterOrderSkippingThePlayers) {
    int playerStand = GetParam();
    EnterRound(1, kRace);
    // The stand was drawn at random when the stage was announced. It is overwritten here, before
    // the line-up places anyone by it.
    stages().rankingObject->indexOfPlayer = playerStand;
    WinRaceRoundOneAndReachTheLineUp();

    std::vector<EnemyObject*> bots = Bots();
    ASSERT_EQ(bots.size(), 29u);
    int expected = 0;
    for (EnemyObject* bot : bots) {
        // With the player on stand 12, the first twelve bots take 0 to 11 and the next one takes
        // 13. On stand 0 the bots start from 1, and on stand 29 the skip is not reached, as the
        // last bot takes 28.
        if (expected == playerStand) ++expected;
        EXPECT_EQ(bot->enemyStandIndex, expected);
        Vec3 at = bot->GetTransform().Position();
        EXPECT_NEAR(Distance(at, Stand(expected)), 0.0f, 0.01f) << "bot on stand " << expected;
        ++expected;
    }
    EXPECT_NEAR(Distance(Avatar().transform.Position(), Stand(playerStand)), 0.0f, 0.01f);
}

// The first, a middle and the last stand cover the skip at the start of the numbering, inside it
// and beyond its end.
INSTANTIATE_TEST_SUITE_P(PlayerStands, StandNumberingTest, ::testing::Values(0, 12, 29),
                         [](const auto& info) { return "PlayerOnStand" + std::to_string(info.param); });

TEST_F(StageManagerTest, ABotKeepsItsStandInTheNextLineUpWhenBotsBeforeItAreGone) {
    GameManager::Existing()->isTesting = true;
    EnterRound(1, kRace);
    std::map<EnemyObject*, int> firstStands;
    WinRaceRoundOneAndReachTheLineUp();
    // The stands are noted at the first line-up, while the bots marked as out are still in the
    // roster. Their later removal is what would shift the numbers if stands were dealt out again
    // by roster position.
    for (EnemyObject* bot : Bots()) firstStands[bot] = bot->enemyStandIndex;

    stages().stageDict[2] = {TemplateRef{kOtherRace}};
    ASSERT_TRUE(RunUntil([&] { return stages().hasStarted && stages().currentStage == 2; }, 25));
    ASSERT_EQ(Bots().size(), 19u) << "the marked bots were removed at the stage start";
    // Nine bots and the player fill round 2's quota of ten, so this round also ends at once.
    BotsArrive(9);
    rank().InGoal(true);
    ASSERT_TRUE(RunUntil([&] { return stages().rankingObject->Object().ActiveInHierarchy(); }, 3));
    for (EnemyObject* bot : Bots()) {
        // The lookup with at() throws for a bot that was not in the first line-up, so the test
        // also fails if the roster was rebuilt instead of kept.
        EXPECT_EQ(bot->enemyStandIndex, firstStands.at(bot));
        EXPECT_NEAR(Distance(bot->GetTransform().Position(), Stand(bot->enemyStandIndex)), 0.0f, 0.01f);
    }
}

// After a lost round the marked bots fall one by one, 0.1 s apart from five seconds into the line-up,
// and the player falls 0.1 s after the last of them as the return-to-lobby screen opens.
struct FallCase {
    const char* name;
    bool elimination;
    bool emptyRoster;
};

class FallOffTest : public StageManagerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallOffTest, MarkedBotsFallInRosterOrderAndThePlayerLast) {
    const FallCase& c = GetParam();
    EnterRound(1, c.elimination ? kElimination : kRace);
    // The roster is emptied before anyone is reported home. The reports still fill the quota
    // without real bots behind them, which gives a lost round with nobody to push but the player.
    if (c.emptyRoster) EnemyManager::Instance()->DestroyEnemies();
    if (c.elimination) {
        rank().InEliminate(true);
    } else {
        BotsArrive(20);
    }
    // A lost race: the eliminated notice's 2 s, then the round-over notice's 2 s.
    ASSERT_TRUE(RunUntil([&] { return stages().rankingObject->Object().ActiveInHierarchy(); }, 5));
    double lineUp = Now();

    std::vector<EnemyObject*> marked;
    for (EnemyObject* bot : Bots())
        if (bot->isEliminated) marked.push_back(bot);
    // Of 30 contestants 20 carry on and 10 are out. The player is one of those ten, which leaves 9
    // marked bots.
    EXPECT_EQ(marked.size(), c.emptyRoster ? 0u : 9u);
    // Everyone must start out idle, otherwise a "Falling" state seen below could date from before
    // the push.
    for (EnemyObject* bot : Bots()) ASSERT_EQ(AnimatorOf(bot->Object())->CurrentState(), "Idle");

    std::map<EnemyObject*, double> fellAt;
    double playerFellAt = -1, lobbyAt = -1;
    // The condition doubles as the recorder: it is evaluated before each frame and notes the first
    // time each fall is seen. Its result is not needed, because a fall that did not happen leaves
    // a missing entry or a time of -1, which the checks below reject.
    RunUntil(
        [&] {
            for (EnemyObject* bot : marked)
                if (!fellAt.count(bot) && AnimatorOf(bot->Object())->CurrentState() == "Falling") {
                    fellAt[bot] = Now() - lineUp;
                    EXPECT_FALSE(bot->rigidbody->isKinematic);
                }
            if (playerFellAt < 0 && AnimatorOf(Avatar())->CurrentState() == "Falling")
                playerFellAt = Now() - lineUp;
            if (lobbyAt < 0 && ReturnLobbyPanel::Instance()->IsActive()) lobbyAt = Now() - lineUp;
            return playerFellAt >= 0 && lobbyAt >= 0;
        },
        8);

    ASSERT_EQ(fellAt.size(), marked.size());
    // The first marked bot falls at 5.0 s, the fifth at 5.4 s, and after nine of them the player
    // at 5.9 s. The tolerance of 2.5 frames is about 0.04 s, less than half the 0.1 s spacing, so
    // passing also proves the order.
    for (size_t k = 0; k < marked.size(); ++k)
        EXPECT_NEAR(fellAt[marked[k]], 5.0 + 0.1 * double(k), 2.5 * kFrame)
            << "bot " << k << " of the marked";
    EXPECT_NEAR(playerFellAt, 5.0 + 0.1 * double(marked.size()), 2.5 * kFrame);
    // Exact equality is intended: both times are computed from the same clock reading when the
    // fall and the screen show up in the same check.
    EXPECT_DOUBLE_EQ(lobbyAt, playerFellAt);
    for (EnemyObject* bot : Bots())
        if (!bot->isEliminated) {
            EXPECT_EQ(AnimatorOf(bot->Object())->CurrentState(), "Idle");
        }

    // Within the next 1.5 s the pushed really go off their stands and the others stay on theirs. The
    // lowest point counts: a player who is out is taken back to the lobby 1 to 3 s after the push.
    // The stands rise in rows one unit apart, so a loser of a higher row may come to rest on the
    // emptied stand in front of it, a whole unit down.
    struct Watched {
        Ref<EnemyObject> bot;
        bool pushed;
        float standY, lowest, highest;
    };
    std::vector<Watched> watched;
    for (EnemyObject* bot : Bots()) {
        // The height comes from the stand and not from the bot, since the first of nine marked
        // bots has already been falling for 0.9 s when the watch begins.
        float y = Stand(bot->enemyStandIndex).y;
        watched.push_back({Ref<EnemyObject>(bot), bot->isEliminated, y, y, y});
    }
    float avatarStandY = Avatar().transform.Position().y, avatarLowest = avatarStandY;
    // 90 frames of 1/60 s are the 1.5 s of the watch.
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        for (Watched& w : watched)
            if (EnemyObject* bot = w.bot.Get()) {
                float y = bot->GetTransform().Position().y;
                w.lowest = std::min(w.lowest, y);
                w.highest = std::max(w.highest, y);
            }
        avatarLowest = std::min(avatarLowest, Avatar().transform.Position().y);
    }
    for (const Watched& w : watched) {
        if (w.pushed) {
            // The limit lies just under one unit, so a bot that comes to rest on the stand one row
            // below still counts as fallen.
            EXPECT_LT(w.lowest, w.standY - 0.9f) << "a pushed bot falls";
        } else {
            // Both extremes are checked, because a bot that was lifted or dipped and then came
            // back would look undisturbed at the end.
            EXPECT_NEAR(w.lowest, w.standY, 0.05f) << "a kept bot stays on its stand";
            EXPECT_NEAR(w.highest, w.standY, 0.05f) << "a kept bot stays on its stand";
        }
    }
    EXPECT_LT(avatarLowest, avatarStandY - 0.9f) << "the player who is out falls too";
}

INSTANTIATE_TEST_SUITE_P(LostRounds, FallOffTest,
                         ::testing::Values(FallCase{"LostRace", false, false},
                                           FallCase{"DroppedOut", true, false},
                                           FallCase{"NoBotMarked", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A fall just before the round ends: the round end cancels what the round had pending, but the
// fallen still come back, so the line-up shows everybody and the pushed really go.
TEST_F(StageManagerTest, ContestantsWhoFellJustBeforeTheRoundEndedStandVisibleOnTheLineUpAndFallWhenPushed) {
    EnterRound(1, kRace);
    BotsArrive(20);  // the quota is full without the player: the round ends 2 s later
    Simulate(1.9f);
    ASSERT_FALSE(rank().isEndGame);
    // The respawns start about 0.1 s before the round ends, so their remaining steps are still
    // pending when the round end cancels pending calls. Without special care the fallen would stay
    // hidden or held on the line-up.
    Avatar().GetComponent<PlayerObject>()->Respawn();
    for (EnemyObject* bot : Bots()) bot->Respawn();
    ASSERT_TRUE(RunUntil([&] { return stages().rankingObject->Object().ActiveInHierarchy(); }, 5));

    auto* avatarMover = Avatar().GetComponent<CharacterMover>();
    EXPECT_TRUE(PlayerManager::Instance()->currentCostumeObject->ActiveSelf());
    EXPECT_TRUE(avatarMover->canMove);
    struct Pushed {
        Ref<EnemyObject> bot;
        float standY, lowest;
    };
    std::vector<Pushed> pushed;
    for (EnemyObject* bot : Bots()) {
        EXPECT_TRUE(bot->currentBody->ActiveSelf()) << "bot on stand " << bot->enemyStandIndex;
        EXPECT_TRUE(bot->Object().GetComponent<CharacterMover>()->canMove)
            << "bot on stand " << bot->enemyStandIndex;
        float y = Stand(bot->enemyStandIndex).y;
        if (bot->isEliminated) pushed.push_back({Ref<EnemyObject>(bot), y, y});
    }
    // With no pushed bot the checks at the end would loop over nothing and pass without proving
    // anything.
    ASSERT_FALSE(pushed.empty());

    // The lowest point counts: the player who is out is taken back to the lobby soon after the push,
    // and the bots are gone with it.
    float avatarStandY = Avatar().transform.Position().y, avatarLowest = avatarStandY;
    // Watches from the start of the line-up until 1.5 s after the player's push. With nine pushed
    // bots the push comes at 5.9 s and the watch lasts 7.4 s, about 444 frames.
    for (int i = 0; i < int((6.5f + 0.1f * float(pushed.size())) / kFrame); ++i) {
        Frame();
        avatarLowest = std::min(avatarLowest, Avatar().transform.Position().y);
        for (Pushed& p : pushed)
            if (EnemyObject* bot = p.bot.Get())
                p.lowest = std::min(p.lowest, bot->GetTransform().Position().y);
    }
    EXPECT_LT(avatarLowest, avatarStandY - 0.9f) << "the player who is out falls";
    for (const Pushed& p : pushed) EXPECT_LT(p.lowest, p.standY - 0.9f) << "a pushed bot falls";
}

TEST_F(StageManagerTest, APlayerWhoCarriesOnHearsTheGoalAndSeesTheNextAnnouncementFourSecondsLater) {
    EnterRound(1, kRace);
    stages().stageDict[2] = {TemplateRef{kOtherRace}};
    WinRaceRoundOneAndReachTheLineUp();
    double lineUp = Now();
    AudioSource* source = AudioManager::Instance()->audioSource.Get();
    // The number of sounds played so far is also the index of the next one. The size check further
    // down has to pass before that index is read.
    size_t shots = source->OneShots().size();

    ASSERT_TRUE(RunUntil([&] { return LevelSelectPanel::Instance()->IsActive(); }, 12));
    // Nine seconds are the five before the marked start to fall plus the four until the next
    // announcement.
    EXPECT_NEAR(Now() - lineUp, 9.0, 2.5 * kFrame);
    EXPECT_NE(AnimatorOf(Avatar())->CurrentState(), "Falling");
    ASSERT_GT(source->OneShots().size(), shots);
    EXPECT_EQ(source->OneShots()[shots].clip, "goal");
    EXPECT_EQ(stages().currentStage, 2);
    EXPECT_EQ(stages().currentStageObject->stageName, "Gate Crash");
}

TEST_F(StageManagerTest, APlayerHomeAfterTheQuotaFilledCarriesOnIntoAFieldOneLargerThanTheQuota) {
    EnterRound(1, kRace);
    stages().stageDict[2] = {TemplateRef{kOtherRace}};
    // All 20 places go to bots before the player arrives, so the player ends the round with both
    // flags set. Usually 19 bots carry on beside the player; here 20 do, which makes a field of
    // 21.
    BotsArrive(20);
    rank().InGoal(true);
    ASSERT_TRUE(rank().playerEliminated && rank().isPlayerQualified);
    ASSERT_TRUE(RunUntil([&] { return stages().hasStarted && stages().currentStage == 2; }, 25));
    EXPECT_EQ(Bots().size(), 20u) << "the roster counted the player out and kept the whole quota";
}

// A whole game from the main menu, won round by round: the screens, the fields, the music and the
// statistics at the end.
TEST_F(StageManagerTest, AGameWonRoundByRoundGoesFromTheMenuThroughThreeRoundsToTheStatistics) {
    GameManager::Existing()->isTesting = true;
    stages().stageDict[1] = {TemplateRef{kRace}};
    stages().stageDict[2] = {TemplateRef{kElimination}};
    stages().stageDict[3] = {TemplateRef{kOtherRace}};
    PlayerManager& player = *PlayerManager::Instance();
    // The profile's totals before the game; the checks at the end compare against them.
    int money = player.money, wins = player.winCount;
    AudioSource* source = AudioManager::Instance()->audioSource.Get();
    std::vector<std::string> music = {source->clip.id};
    // Wraps RunUntil to note each change of clip as it happens. Longer waits in this test should
    // go through it, since music that came and went during a plain RunUntil or Simulate would be
    // missing from the list.
    auto run = [&](const std::function<bool()>& done, float limit) {
        return RunUntil(
            [&] {
                if (source->clip.id != music.back()) music.push_back(source->clip.id);
                return done();
            },
            limit);
    };

    CostumePanel::Instance()->Open();
    CostumePanel::Instance()->OnPlay();
    Simulate(0.1f);  // the store hands over to the joining screen after 0.05 s
    EXPECT_FALSE(MainMenuPanel::Instance()->IsActive());
    EXPECT_TRUE(JoiningPanel::Instance()->IsActive());
    ASSERT_TRUE(run([&] { return stages().hasStarted; }, 40));
    EXPECT_EQ(Bots().size(), 29u);
    EXPECT_EQ(stages().currentStageObject->stageName, "Wobbly Heights");

    // Round 1, a race: home fifth, and the field fills the quota behind the player.
    BotsArrive(4);
    rank().InGoal(true);
    // 4 bots, the player and 15 more make exactly 20, so the round ends here instead of after the
    // player's wait.
    BotsArrive(15);
    ASSERT_TRUE(rank().isEndGame);
    ASSERT_TRUE(run([&] { return stages().hasStarted && stages().currentStage == 2; }, 25));
    EXPECT_EQ(Bots().size(), 19u);
    EXPECT_EQ(rank().totalPlayers, 20);

    // Round 2, an elimination stage survived.
    BotsDropOut(10);
    ASSERT_TRUE(run([&] { return rank().isEndGame; }, 2));
    ASSERT_TRUE(run([&] { return stages().hasStarted && stages().currentStage == 3; }, 25));
    EXPECT_EQ(Bots().size(), 9u);
    EXPECT_EQ(rank().totalPlayers, 10);

    // The final: first home is the champion.
    rank().InGoal(true);
    ASSERT_TRUE(run([] { return GameStatsPanel::Instance()->IsActive(); }, 10));
    GameStatsPanel& statsPanel = *GameStatsPanel::Instance();
    // All three rounds were reached and won, so each has its entry shown, with that entry's first
    // child hidden.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(statsPanel.roundObject[size_t(k)]->ActiveSelf());
        EXPECT_FALSE(statsPanel.roundObject[size_t(k)]->transform.GetChild(0)->Object().ActiveSelf());
    }
    EXPECT_EQ(player.winCount, wins + 1);
    // 20 for round 1, 50 for round 2 and 200 for the title. The final's own round award of 90 is
    // not paid on top.
    EXPECT_EQ(player.money, money + 20 + 50 + 200);
    // Each round adds a "join" and a "play" after the menu's "main". The list ends with "play"
    // because it is compared before the statistics screen is left.
    EXPECT_EQ(music, (std::vector<std::string>{"main", "join", "play", "join", "play", "join", "play"}));

    statsPanel.OnContinue();
    EXPECT_TRUE(MainMenuPanel::Instance()->IsActive());
}

}  // namespace
}  // namespace scramble
