#include "flow/MinigameRules.h"

#include <array>
#include <utility>

#include "bots/EnemyObject.h"
#include "bots/NavMeshActiveTrigger.h"
#include "flow/StageObject.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/Contestants.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchLevelObject.h"
#include "obstacles/TipToeAdd.h"
#include "obstacles/TipToeObject.h"
#include "platform/core/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Scene.h"
#include "shell/Constants.h"
#include "shell/Technical.h"

namespace scramble {

namespace {
/// -1, 0 or 1, each equally likely.
float Direction(Random& random) {
    return float(random.Range(-1, 2));
}

/// Fraction of a tile's world scale a match floor's bot wanders off its centre, either way.
constexpr float kMatchArrivalFraction = 1.0f / 3.0f;

/// A trigger's target waits for the start in the bot's `position` during the count-down.
void SendTo(EnemyObject& bot, const Vec3& target, bool hasStarted) {
    if (hasStarted)
        bot.HeadFor(target);
    else
        bot.position = target;
}

/// Any course with checkpoints and a goal.
class PlainRace : public MinigameRules {
public:
    Plan AutopilotPlan() const override { return Plan::Race; }
};

/// An elimination arena whose hazards do the work: bots steer as on a race.
class PlainArena : public MinigameRules {
public:
    Plan AutopilotPlan() const override { return Plan::Arena; }
};

/// A round platform under a sweeping bar: bots redraw their sideways input every tenth of a second
/// while running forward, which keeps them dodging about the middle.
class SweeperArena : public MinigameRules {
public:
    void DrawSteering(EnemyObject& bot, Random& random) const override {
        bot.horizontalInput = Direction(random);
        bot.verticalInput = 1;
        bot.timer = 0.1f;
    }
    Plan AutopilotPlan() const override { return Plan::Arena; }
};

/// Stacked hexagon floors: bots wander every way, redrawn every tenth of a second, so that they
/// stay on their level as long as its hexagons last.
class HexagonFloor : public MinigameRules {
public:
    void DrawSteering(EnemyObject& bot, Random& random) const override {
        bot.horizontalInput = Direction(random);
        bot.verticalInput = Direction(random);
        bot.timer = 0.1f;
    }
    Plan AutopilotPlan() const override { return Plan::HexFloor; }
};

/// The course's forward on the floor, along its "CamyTest" node (+z without one): the way the bots run.
Vec3 CourseForward(StageObject& stage) {
    const Transform* axis = stage.GetTransform().Find("CamyTest");
    Vec3 forward = axis ? axis->Forward() : Vec3::Forward();
    forward.y = 0;
    return forward.Length() > 0.5f ? forward.Normalized() : Vec3::Forward();
}

/// The hidden path: bots follow the trail of tiles others have found, to its head (TipToeAdd::TrailHead):
/// the tile furthest along the course, the newest of its row.
class HiddenPath : public MinigameRules {
public:
    /// Tiles are large and the trail moves on: a wider arrival than on any other stage.
    float ArrivalDistance() const override { return EnemyObject::kHiddenPathArrival; }

    void Arrive(EnemyObject& bot, StageObject& stage, float deltaTime) const override {
        TipToeAdd* path = stage.Object().GetScene().FindObjectOfType<TipToeAdd>();
        const int n = path ? int(path->tipToeObjectList.size()) : 0;
        const int head = path ? path->TrailHead(CourseForward(stage)) : -1;
        NavAgent& agent = *bot.navMeshAgent;
        if (agent.PathPending() && !agent.IsOnNavMesh()) {
            // Held where its agent finds no way at all: pressed onto a tile's rim beyond the walkable
            // surface. No point of the trail brings it back, so it takes its chance on foot, as the
            // bots the edge of the field hands to the trail do once they are there.
            bot.canCancelNavMesh = true;
            agent.SetEnabled(false);
            bot.UpdateMove();
            return;
        }
        if (head >= 0 && bot.tiptoeIndex < n) {
            // The head, again or newly moved on: a fresh point of it.
            bot.tiptoeIndex = head;
            agent.SetDestination(path->GetRandomPosition(head));
        } else {
            agent.SetEnabled(false);
            bot.horizontalInput = 0;
            bot.verticalInput = 0;
            bot.MoveWithZeroInput(deltaTime);
        }
    }

    void SendFromTrigger(EnemyObject& bot, StageObject& stage, bool) const override {
        bot.tiptoeIndex = 0;
        TipToeAdd* path = stage.Object().GetScene().FindObjectOfType<TipToeAdd>();
        const int head = path ? path->TrailHead(CourseForward(stage)) : -1;
        if (head < 0) return;
        bot.tiptoeIndex = head;
        bot.canCancelNavMesh = true;
        const TipToeObject* tile = path->tipToeObjectList[size_t(head)].Get();
        bot.HeadFor(Contestants::RandomPointOf(tile->GetTransform(), NavMeshActiveTrigger::kAreaFraction));
    }

    bool IsFloorGame() const override { return true; }
    Plan AutopilotPlan() const override { return Plan::HiddenPath; }
};

/// A match-image floor: bots steer by destinations only, waiting still while the pictures show and
/// wandering from tile to tile otherwise; the floor's choice phase sends them (EnemyObject::ChooseImage).
class MatchFloor : public MinigameRules {
public:
    void DrawSteering(EnemyObject& bot, Random&) const override {
        // The inputs stay as they were; only the next look comes sooner.
        bot.timer = 0.2f;
    }

    void Arrive(EnemyObject& bot, StageObject& stage, float) const override {
        MatchLevelObject* floor = stage.Object().GetComponentInChildren<MatchLevelObject>();
        if (!floor) return;
        if (floor->isShowing) {
            bot.SetRunning(bot.FirstActiveAnimator(), false);
            return;
        }
        if (floor->matchGroundObjects.empty()) return;
        MatchGroundObject* tile = Technical::RandomIndex(floor->matchGroundObjects).Get();
        if (tile)
            bot.navMeshAgent->SetDestination(
                Contestants::RandomPointOf(tile->GetTransform(), kMatchArrivalFraction));
    }

    void SendFromTrigger(EnemyObject& bot, StageObject&, bool) const override {
        bot.canCancelNavMesh = false;
        if (bot.navMeshAgent) bot.navMeshAgent->SetEnabled(true);
    }

    bool IsFloorGame() const override { return true; }
    Plan AutopilotPlan() const override { return Plan::MatchFloor; }
};

/// The coin arena: bots run from coin to coin.
class CoinArena : public MinigameRules {
public:
    void Arrive(EnemyObject& bot, StageObject& stage, float) const override {
        if (CoinObject* coin = AnyCoin(stage))
            bot.navMeshAgent->SetDestination(coin->GetTransform().Position());
    }

    void SendFromTrigger(EnemyObject& bot, StageObject& stage, bool hasStarted) const override {
        bot.canCancelNavMesh = false;
        if (CoinObject* coin = AnyCoin(stage)) SendTo(bot, coin->GetTransform().Position(), hasStarted);
    }

    Plan AutopilotPlan() const override { return Plan::Coins; }

private:
    /// Any coin of the arena, taken or not: bots do not know which ones are gone.
    static CoinObject* AnyCoin(StageObject& stage) {
        CoinRandom* coins = stage.Object().GetScene().FindObjectOfType<CoinRandom>();
        if (!coins || coins->coinObjects.empty()) return nullptr;
        return Technical::RandomIndex(coins->coinObjects).Get();
    }
};

/// The daisy meadow: bots chase the daisy wherever it walks.
class DaisyMeadow : public MinigameRules {
public:
    void Arrive(EnemyObject& bot, StageObject& stage, float) const override {
        if (DaisyObject* daisy = Daisy(stage))
            bot.navMeshAgent->SetDestination(daisy->GetTransform().Position());
    }

    void SendFromTrigger(EnemyObject& bot, StageObject& stage, bool hasStarted) const override {
        bot.canCancelNavMesh = false;
        if (DaisyObject* daisy = Daisy(stage)) SendTo(bot, daisy->GetTransform().Position(), hasStarted);
    }

    Plan AutopilotPlan() const override { return Plan::Daisy; }

private:
    static DaisyObject* Daisy(StageObject& stage) {
        return stage.Object().GetScene().FindObjectOfType<DaisyObject>();
    }
};

const PlainRace kPlainRace;
const PlainArena kPlainArena;
const SweeperArena kSweeperArena;
const HexagonFloor kHexagonFloor;
const HiddenPath kHiddenPath;
const MatchFloor kMatchFloor;
const CoinArena kCoinArena;
const DaisyMeadow kDaisyMeadow;

/// The table: every minigame by name, with the rules it plays by.
const std::array<std::pair<std::string_view, const MinigameRules*>, 31> kTable = {{
    {Constants::Minigame1Name, &kPlainRace},     // Wobbly Heights
    {Constants::Minigame2Name, &kPlainRace},     // Swaying Platform
    {Constants::Minigame3Name, &kPlainRace},     // Sprinting Doors
    {Constants::Minigame4Name, &kSweeperArena},  // Jump Wack
    {Constants::Minigame5Name, &kPlainRace},     // Gate Crash
    {Constants::Minigame6Name, &kHiddenPath},    // Guessing Floor
    {Constants::Minigame7Name, &kHexagonFloor},  // Fall-In-Hex
    {Constants::Minigame8Name, &kMatchFloor},    // Match Image
    {Constants::Minigame9Name, &kPlainRace},     // The Rotator
    {Constants::Minigame10Name, &kPlainRace},    // Upper Combine
    {Constants::Minigame11Name, &kPlainRace},    // Color Gate
    {Constants::Minigame12Name, &kCoinArena},    // Collect Coin
    {Constants::Minigame13Name, &kMatchFloor},   // Color Guess
    {Constants::Minigame14Name, &kDaisyMeadow},  // Chasing Daises
    {Constants::Minigame15Name, &kPlainRace},    // Rotating Doors
    {Constants::Minigame16Name, &kMatchFloor},   // Shape Sharp
    {Constants::Minigame17Name, &kPlainRace},    // Rotate and Combine
    {Constants::Minigame18Name, &kPlainRace},    // Door Jump
    {Constants::Minigame19Name, &kPlainRace},    // Cannon Road
    {Constants::Minigame20Name, &kPlainRace},    // Crash Stage
    {Constants::Minigame21Name, &kPlainRace},    // Moving Course
    {Constants::Minigame22Name, &kPlainRace},    // Yeetus Course
    {Constants::Minigame23Name, &kPlainArena},   // Bomb's Galore
    {Constants::Minigame24Name, &kPlainArena},   // Area Gone
    {Constants::Minigame25Name, &kPlainArena},   // Bombing Slime Trap
    {Constants::Minigame26Name, &kPlainRace},    // Slime Step
    {Constants::Minigame27Name, &kPlainArena},   // Slime Bomb
    {Constants::Minigame28Name, &kPlainRace},    // Penduluum
    {Constants::Minigame29Name, &kPlainRace},    // Rolling Bomb
    {Constants::Minigame30Name, &kPlainArena},   // Binge Hammer
    {Constants::Minigame31Name, &kPlainArena},   // Block Stage
}};

const MinigameRules* Find(std::string_view stageName) {
    for (const auto& [name, rules] : kTable)
        if (name == stageName) return rules;
    return nullptr;
}
}  // namespace

void MinigameRules::DrawSteering(EnemyObject& bot, Random& random) const {
    bot.horizontalInput = Direction(random);
    bot.verticalInput = 1;
    bot.timer = random.Range(2.0f, 5.0f);
}

float MinigameRules::ArrivalDistance() const {
    return EnemyObject::kArrival;
}

void MinigameRules::Arrive(EnemyObject&, StageObject&, float) const {}

void MinigameRules::SendFromTrigger(EnemyObject&, StageObject&, bool) const {}

const MinigameRules& MinigameRules::For(std::string_view stageName, bool isElimination) {
    if (const MinigameRules* rules = Find(stageName)) return *rules;
    if (isElimination) return kPlainArena;
    return kPlainRace;
}

bool MinigameRules::Knows(std::string_view stageName) {
    return Find(stageName) != nullptr;
}

}  // namespace scramble
