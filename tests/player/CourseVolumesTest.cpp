// The volumes every course is fitted with, touched by real bodies in the real physics world:
// checkpoints remember where a contestant respawns, death volumes send the fallen back, goal volumes
// count arrivals and elimination volumes drop-outs.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/RankManager.h"
#include "flow/StageManager.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/CountdownPanel.h"
#include "flow/panels/EliminatePanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/QualifiedPanel.h"
#include "flow/panels/RankPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/mover/CharacterMover.h"
#include "platform/scene/Engine.h"
#include "player/CheckpointObject.h"
#include "player/PlayerManager.h"
#include "player/PlayerObject.h"
#include "player/SimpleCharacterController.h"
#include "services/AudioManager.h"
#include "support/EngineFixture.h"

namespace scramble {
namespace {

// A flat course: the start checkpoint of scale (4, 1, 2), a second checkpoint, a death volume far
// below, a goal and an elimination volume, each well apart from the others.
std::string VolumeStage(bool elimination) {
    // The floor is 1 thick with its centre at -0.5, so its top is y = 0. The checkpoint, goal and
    // elimination triggers span y 0 to 1, so a contestant with its feet at 0 stands inside them.
    // The death volume spans y -31 to -29 and is wider than the floor. The flag is spliced in as a
    // bare JSON true or false, so the two courses differ in nothing else.
    return std::string(R"({
  "name": "VolumeStage",
  "components": [{"type": "StageObject", "stageName": "Wobbly Heights", "isElimination": )") +
           (elimination ? "true" : "false") + R"(, "firstCheckpointObject": "Start"}],
  "children": [
    {"name": "Floor", "position": [0, -0.5, 0], "scale": [80, 1, 80], "components": [{"type": "BoxCollider"}]},
    {"name": "Start", "position": [0, 0.5, 0], "scale": [4, 1, 2],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CheckpointObject"}]},
    {"name": "Second", "position": [0, 0.5, 20], "scale": [4, 1, 4],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "CheckpointObject"}]},
    {"name": "Death", "position": [0, -30, 0], "scale": [300, 2, 300],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "DeathObject"}]},
    {"name": "Goal", "position": [0, 0.5, -20], "scale": [4, 1, 4],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "GoalObject"}]},
    {"name": "Out", "position": [20, 0.5, 0], "scale": [4, 1, 4],
     "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "EliminateObject"}]}
  ]
})";
}

// A plain physics body with neither a mover nor a contestant component, so the volumes have to
// treat it as a loose object.
constexpr const char* kCrate = R"({
  "name": "Crate",
  "components": [{"type": "Rigidbody", "mass": 1}, {"type": "BoxCollider"}]
})";

// Feet positions at floor height, matching the x and z of the volumes in VolumeStage; move both
// together. kDeath is the exception, as it names the centre of its volume, 30 below the floor.
const Vec3 kSecond{0, 0, 20};
const Vec3 kDeath{0, -30, 0};
const Vec3 kGoal{0, 0, -20};
const Vec3 kOut{20, 0, 0};

// Plays round 1 on one of two generated courses. A test calls EnterCountdown first, since the
// lookups below dereference managers, the current stage and the bot list without a check. It then
// moves bodies into volumes with Touch and reads the result from the managers, panels and recorded
// sounds.
class CourseVolumesTest : public testing::FlowGame {
protected:
    // Template paths without an extension; SetUp appends ".json" when it writes the files, and the
    // stage is asked for by the bare path.
    static constexpr const char* kRaceCourse = "TestStages/VolumeRace";
    static constexpr const char* kEliminationCourse = "TestStages/VolumeElimination";

    void SetUp() override {
        FlowGame::SetUp();
        auto assets = dir.Path() / "assets";
        // Written under the assets folder of the fixture's own directory, and before any test
        // calls EnterCountdown, which needs the course to be there.
        testing::WriteFile(assets, std::string(kRaceCourse) + ".json", VolumeStage(false));
        testing::WriteFile(assets, std::string(kEliminationCourse) + ".json", VolumeStage(true));
        testing::WriteFile(assets, "TestProps/Crate.json", kCrate);
    }

    /// Round 1 on the course, up to the count-down (nobody may move yet).
    void EnterCountdown(const char* course) {
        UseStageEverywhere(course);
        // 29 bots and the player's avatar make a field of 30.
        EnemyManager::Instance()->CreateEnemies(29);
        LevelSelectPanel::Instance()->StartLevel();
        // A failed ASSERT here leaves only this helper, not the test that called it; the test then
        // carries on with its own checks.
        ASSERT_TRUE(RunUntil([] { return CountdownPanel::Instance()->IsActive(); }, 6));
        Simulate(0.1f);  // the bots' first placement is over
    }

    // Looked up afresh at each call instead of being cached, so the result follows whatever the
    // manager currently holds.
    SceneObject& Avatar() { return *PlayerManager::Instance()->characterObject.Get(); }
    PlayerObject& Player() { return *Avatar().GetComponent<PlayerObject>(); }
    CharacterMover& Mover(SceneObject& o) { return *o.GetComponent<CharacterMover>(); }
    EnemyObject& Bot(size_t k) { return *EnemyManager::Instance()->enemyList[k].Get(); }
    CheckpointObject& Checkpoint(const char* name) {
        // The name must be one of the stage's children in VolumeStage that carries a
        // CheckpointObject, such as "Start" or "Second"; the result of Find is dereferenced
        // directly.
        Transform* t = StageManager::Instance()->currentStageObject->GetTransform().Find(name);
        return *t->Object().GetComponent<CheckpointObject>();
    }
    RankManager& rank() { return *RankManager::Instance(); }

    /// Puts a contestant's feet at `at` and runs two frames, so the physics step reports the contact.
    void Touch(SceneObject& contestant, const Vec3& at) {
        // The body is placed, not walked, so it crosses no volume on the way. A volume may move it
        // again within the two frames, so the position read afterwards can be a respawn point
        // instead of `at`.
        contestant.transform.SetPosition(at);
        Frames(2);
    }
    size_t Sounds(const char* clip) {
        size_t n = 0;
        // The comparison adds 1 for a matching clip and 0 otherwise.
        for (const auto& shot : AudioManager::Instance()->audioSource->OneShots()) n += shot.clip == clip;
        return n;
    }
    size_t Markers() {
        size_t n = 0;
        // Only root objects are looked at, so a marker parented to something else would not be
        // counted.
        for (Transform* root : engine().GetScene().RootTransforms())
            n += root->Object().name == "CheckpointMarker";
        return n;
    }
};

// Walks the avatar through start, start again, second and start, comparing the marker count with a
// baseline to tell a real change of checkpoint from a repeated entry.
TEST_F(CourseVolumesTest, TheLastCheckpointEnteredIsTheRespawnPointEvenBehindAndReEnteringChangesNothing) {
    EnterCountdown(kRaceCourse);
    CheckpointObject& start = Checkpoint("Start");
    CheckpointObject& second = Checkpoint("Second");
    ASSERT_EQ(Player().currentCheckpoint.Get(), &start) << "the stage start gives the first checkpoint";
    Simulate(2.0f);  // earlier markers are gone
    size_t markers = Markers();

    // Still inside the start volume, which reaches from z = -1 to z = 1, but away from its centre.
    Touch(Avatar(), {0, 0, 0.5f});
    EXPECT_EQ(Player().currentCheckpoint.Get(), &start);
    EXPECT_EQ(Markers(), markers) << "re-entering the current checkpoint does not call the hook";

    Touch(Avatar(), kSecond);
    EXPECT_EQ(Player().currentCheckpoint.Get(), &second);
    EXPECT_EQ(Markers(), markers + 1);

    Touch(Avatar(), {0, 0, 0});
    EXPECT_EQ(Player().currentCheckpoint.Get(), &start)
        << "no order: back through the start makes it current";

    // Bots follow the same rule through their own record.
    Touch(Bot(0).Object(), kSecond);
    EXPECT_EQ(Bot(0).currentCheckpoint.Get(), &second);
}

TEST_F(CourseVolumesTest, AFallRespawnsOnTheCheckpointAreaAtHeightOneAndSilentlyBeforeTheStart) {
    EnterCountdown(kRaceCourse);
    // Nobody has started yet, so the avatar is put back at once but stays hidden and held. That is
    // why its height can be compared with exactly 1: no fall has begun to pull it down to the
    // floor.
    Touch(Avatar(), kDeath);
    Vec3 at = Avatar().transform.Position();
    EXPECT_LE(std::abs(at.x), 2.0f);
    EXPECT_LE(std::abs(at.z), 1.0f);
    EXPECT_FLOAT_EQ(at.y, 1.0f);
    EXPECT_FALSE(Player().currentBody->ActiveSelf());
    EXPECT_FALSE(Mover(Avatar()).canMove);
    // Long enough to catch a late sound: during a round the respawn sound follows the fall by 0.25
    // s, as the next test measures.
    Simulate(1.0f);
    EXPECT_EQ(Sounds("fall") + Sounds("respawn"), 0u) << "nobody hears a fall before the stage begins";

    // Many draws all land within x +-2 and z +-1 of the centre, at height 1.
    Vec3 low{1e9f, 0, 1e9f}, high{-1e9f, 0, -1e9f};
    // Widens a box around the draws, starting from an inverted one so that the first point sets
    // both corners.
    for (int i = 0; i < 200; ++i) {
        Vec3 p = Checkpoint("Start").RandomSpawnPoint();
        ASSERT_FLOAT_EQ(p.y, 1.0f);
        low = {std::min(low.x, p.x), 0, std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), 0, std::max(high.z, p.z)};
    }
    EXPECT_GE(low.x, -2.0f);
    EXPECT_LE(high.x, 2.0f);
    EXPECT_GE(low.z, -1.0f);
    EXPECT_LE(high.z, 1.0f);
    // If the draws are spread evenly, each has a 1 in 8 chance of landing below x = -1.5 (0.5 of a
    // width of 4), so 200 draws all missing it has odds of about 0.875^200, far below one in a
    // billion. The z check below has the same 1 in 8 margin (0.25 of 2).
    EXPECT_LT(low.x, -1.5f) << "the draw covers the area";
    EXPECT_GT(high.z, 0.75f);
}

TEST_F(CourseVolumesTest, DuringTheRoundAFallIsHeardAndThePlayerComesBackAfterTheRespawnSound) {
    EnterCountdown(kRaceCourse);
    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
    // The player's return is timed by the clip, so the expected moment is derived from its length
    // and follows a change of sound.
    float half = AudioManager::Instance()->respawnClip.Length() / 2;
    Touch(Avatar(), kDeath);
    double fellAt = Now() - 2 * kFrame;  // the volume reported the fall in the first of the two frames
    EXPECT_EQ(Sounds("fall"), 1u);
    EXPECT_EQ(Sounds("respawn"), 0u);
    ASSERT_TRUE(RunUntil([&] { return Sounds("respawn") == 1; }, 1));
    // The slack of 2.5 frames covers events that land on whole frames and the estimate in fellAt.
    EXPECT_NEAR(Now() - fellAt, 0.25, 2.5 * kFrame);
    // The sound comes first: at this moment the body is still hidden, and it returns half a clip
    // later.
    EXPECT_FALSE(Player().currentBody->ActiveSelf());
    // Half a clip is still to run from here, with one second to spare before the wait gives up.
    ASSERT_TRUE(RunUntil([&] { return Mover(Avatar()).canMove; }, half + 1));
    EXPECT_NEAR(Now() - fellAt, 0.25 + half, 2.5 * kFrame);
    EXPECT_TRUE(Player().currentBody->ActiveSelf());
}

TEST_F(CourseVolumesTest, ABotReappearsAfterAFiftiethOfASecondBeforeTheStartAndHalfASecondDuringIt) {
    EnterCountdown(kRaceCourse);
    EnemyObject& bot = Bot(3);
    // The order matters: the count-down case must run first, because the second pass waits for the
    // round to start and the same stage is used for both.
    for (bool started : {false, true}) {
        if (started) {
            ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
        }
        size_t sounds = Sounds("fall") + Sounds("respawn");
        bot.simpleCharacterController->isJump = true;  // asked for in mid-air, before the fall
        // Called directly instead of through the death volume, so the start of the wait is known
        // exactly and the tolerance below can be 1.5 frames where the player's test needs 2.5.
        bot.Respawn();
        EXPECT_FALSE(bot.simpleCharacterController->isJump) << "the respawn forgets the jump";
        double at = Now();
        EXPECT_FALSE(bot.currentBody->ActiveSelf());
        EXPECT_FALSE(Mover(bot.Object()).canMove);
        ASSERT_TRUE(RunUntil([&] { return Mover(bot.Object()).canMove; }, 1));
        // The expected wait is 0.05 s before the start and 0.5 s during the round.
        EXPECT_NEAR(Now() - at, started ? 0.5 : 0.05, 1.5 * kFrame) << (started ? "during" : "before");
        EXPECT_TRUE(bot.currentBody->ActiveSelf());
        EXPECT_EQ(Sounds("fall") + Sounds("respawn"), sounds) << "bots make no sound";
    }
}

TEST_F(CourseVolumesTest, ALooseObjectDisappearsInADeathVolumeAndAnythingNotThePlayerCountsAtTheGoal) {
    EnterCountdown(kRaceCourse);
    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
    SceneObject& crate = engine().Templates().Instantiate(TemplateRef{"TestProps/Crate"});
    Touch(crate, kDeath);
    EXPECT_FALSE(crate.ActiveSelf());

    SceneObject& other = engine().Templates().Instantiate(TemplateRef{"TestProps/Crate"});
    // Raised by half a unit to the middle of the goal's height, since a crate's position is not at
    // its feet like a contestant's.
    Touch(other, kGoal + Vec3{0, 0.5f, 0});
    EXPECT_FALSE(other.ActiveSelf());
    Touch(Bot(0).Object(), kGoal);
    EXPECT_FALSE(Bot(0).Object().ActiveSelf());
    // The crate and the bot each count as one arrival, while the player's own flag below stays
    // unset.
    EXPECT_EQ(rank().qualifiedPlayers, 2);
    EXPECT_EQ(RankPanel::Instance()->qualifiedText->text, "2 / 20");
    EXPECT_FALSE(rank().isPlayerQualified);
}

TEST_F(CourseVolumesTest, ThePlayerAtTheGoalQualifiesVanishesAndSeesConfetti) {
    EnterCountdown(kRaceCourse);
    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
    PlayerManager& player = *PlayerManager::Instance();
    Touch(Avatar(), kGoal);
    EXPECT_TRUE(rank().isPlayerQualified);
    EXPECT_EQ(rank().qualifiedPlayers, 1);
    EXPECT_FALSE(Avatar().ActiveSelf());
    EXPECT_TRUE(QualifiedPanel::Instance()->IsActive());
    EXPECT_FALSE(RankPanel::Instance()->IsActive());
    EXPECT_EQ(Sounds("goal"), 1u);
    ASSERT_TRUE(player.confettiObject->ActiveSelf());
    // The avatar is inactive by now, but its transform still holds the place where it reached the
    // goal.
    EXPECT_LT(Distance(player.confettiObject->transform.Position(), Avatar().transform.Position()), 1e-4f);
    // Just past two seconds; the next test pins the other side by finding the confetti still
    // showing after 1.8 s.
    Simulate(2.05f);
    EXPECT_FALSE(player.confettiObject->ActiveSelf());
}

TEST_F(CourseVolumesTest, TheConfettiIsPutAwayOnTimeWhenTheRoundEndsRightAfterThePlayerArrives) {
    EnterCountdown(kRaceCourse);
    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
    PlayerManager& player = *PlayerManager::Instance();
    Touch(Avatar(), kGoal);
    ASSERT_TRUE(player.confettiObject->ActiveSelf());
    // The player's arrival plus 19 bots makes 20, the round's quota.
    BotsArrive(19);  // the quota fills behind the player: the round ends at once
    ASSERT_TRUE(rank().isEndGame);
    Simulate(1.8f);
    EXPECT_TRUE(player.confettiObject->ActiveSelf()) << "the round end does not cut the confetti short";
    // Together with the 1.8 s above this makes 2.05 s, the same limit as when the round goes on.
    Simulate(0.25f);
    EXPECT_FALSE(player.confettiObject->ActiveSelf()) << "nor leave it over the next course";
}

// A jump asked for in mid-air waits for the ground, but not across a fall: the avatar that comes
// back from the pit stands still instead of jumping by itself.
TEST_F(CourseVolumesTest, AJumpTappedWhileFallingIntoThePitIsForgottenByTheRespawn) {
    EnterCountdown(kRaceCourse);
    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
    // Starts at y = -22, 7 above the top of the death volume, which leaves time to ask for a jump
    // in mid-air before the fall ends.
    Avatar().transform.SetPosition(kDeath + Vec3{0, 8, 0});
    Frames(2);
    ControlPanel::Instance()->OnJump();
    // Makes sure the request is really pending; without it the test would pass even if the tap had
    // been ignored.
    ASSERT_TRUE(Avatar().GetComponent<SimpleCharacterController>()->isJump);
    // The hidden body is the sign that the volume has caught the avatar; canMove turning true then
    // marks the end of the respawn.
    ASSERT_TRUE(RunUntil([&] { return !Player().currentBody->ActiveSelf(); }, 2))
        << "the fall ends in the pit";
    ASSERT_TRUE(RunUntil([&] { return Mover(Avatar()).canMove; }, 1));

    float highest = Avatar().transform.Position().y;
    // Sampled every frame for 1.5 s, because a jump could be over again by the end and leave no
    // trace in the final position.
    for (int i = 0; i < int(1.5f / kFrame); ++i) {
        Frame();
        highest = std::max(highest, Avatar().transform.Position().y);
    }
    EXPECT_LT(highest, 1.05f) << "the avatar jumped by itself after the respawn";
    EXPECT_LT(Avatar().transform.Position().y, 0.05f) << "it landed on the checkpoint's floor";
    EXPECT_FALSE(Avatar().GetComponent<SimpleCharacterController>()->isJump);
}

TEST_F(CourseVolumesTest, InARaceThePlayerCrossesAnEliminationVolumeWhileABotIsEliminated) {
    EnterCountdown(kRaceCourse);
    // Before the start nobody is out: whoever enters the volume goes back to the start.
    Touch(Avatar(), kOut);
    Touch(Bot(1).Object(), kOut);
    EXPECT_TRUE(Avatar().ActiveSelf());
    EXPECT_TRUE(Bot(1).Object().ActiveSelf());
    EXPECT_EQ(rank().eliminatedPlayers, 0);
    // Only x and z are compared with the start's half extents of 2 and 1; the height is left open.
    for (SceneObject* who : {&Avatar(), &Bot(1).Object()}) {
        Vec3 at = who->transform.Position();
        EXPECT_TRUE(std::abs(at.x) <= 2 && std::abs(at.z) <= 1)
            << who->name << " is back on the start, not at " << at.x;
    }

    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
    // Puts both at a known spot outside the elimination volume, so that the next Touch is a fresh
    // entry made after the start.
    Touch(Avatar(), {0, 0, 0});
    Touch(Bot(1).Object(), {0, 0, 0});
    Touch(Avatar(), kOut);
    // The course is not an elimination stage, so the volume lets the player through, while the
    // same volume removes the bot below.
    EXPECT_TRUE(Avatar().ActiveSelf());
    EXPECT_FALSE(rank().playerEliminated);
    Touch(Bot(1).Object(), kOut);
    EXPECT_FALSE(Bot(1).Object().ActiveSelf());
    EXPECT_EQ(rank().eliminatedPlayers, 1);
    EXPECT_EQ(RankPanel::Instance()->eliminateText->text, "1 / 30") << "the drop-out quota last set";
    EXPECT_TRUE(rank().isPlayerQualified) << "a bot's drop-out shows the player is still in";
}

TEST_F(CourseVolumesTest, InAnEliminationStageThePlayerDropsOutWithThePlainNotice) {
    EnterCountdown(kEliminationCourse);
    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
    // The same volume and position as in the race test; only the stage's isElimination flag makes
    // the player drop out here.
    Touch(Avatar(), kOut);
    EXPECT_TRUE(rank().playerEliminated);
    EXPECT_FALSE(Avatar().ActiveSelf());
    EXPECT_TRUE(EliminatePanel::Instance()->IsActive());
    EXPECT_FALSE(RankPanel::Instance()->IsActive());
    EXPECT_EQ(Sounds("eliminated"), 0u) << "the plain notice is silent";
    EXPECT_TRUE(rank().isWaiting);
}

}  // namespace
}  // namespace scramble
