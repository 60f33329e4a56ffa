#include "flow/StageManager.h"

#include <algorithm>

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/RankManager.h"
#include "flow/panels/CountdownPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "flow/panels/RankPanel.h"
#include "flow/panels/ReturnLobbyPanel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/mover/CharacterMover.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FieldRules.h"
#include "platform/scene/Template.h"
#include "platform/tween/Tweens.h"
#include "player/CheckpointObject.h"
#include "player/PlayerManager.h"
#include "player/SimpleCharacterController.h"
#include "services/AdManager.h"
#include "services/AudioManager.h"
#include "shell/Constants.h"
#include "shell/Technical.h"

namespace scramble {

namespace {
// Quotas by round (1 to 3): how many qualify in a race, how many drop out in an elimination stage.
constexpr int kRaceQualifiers[] = {20, 10, 1};
constexpr int kEliminationDropOuts[] = {10, 10, 9};

// How hard a contestant is pushed off its stand at the line-up.
constexpr float kFallImpulse = 5;

// The stage name authored on a stage template, read without copying the course: the draw of the
// next stage may look at several templates before it takes one.
std::string StageNameOf(const Template& stage) {
    const Json* name = stage.RootValue("StageObject", "stageName");
    return name && name->is_string() ? name->get<std::string>() : std::string();
}

std::string StageNameOf(const TemplateRef& ref) {
    auto loaded = Engine::Current().Templates().Load(ref.path);
    return loaded ? StageNameOf(*loaded.Value()) : std::string();
}

// The line-up places the field on its stands, one per contestant.
constexpr size_t kStands = 30;

// The catalogue as a whole game needs it: a non-empty pool for each of rounds 1 to 3, each entry a
// stage template with a name and a first checkpoint, and for every stage a round may end on, a stage
// of another name in the next round's pool (else the draw after it would never end).
bool CheckPools(const std::map<int, std::vector<TemplateRef>>& pools, DecodeContext& ctx) {
    for (const auto& [round, pool] : pools)
        if (round < 1 || round > 3)
            return ctx.error = "key '" + std::to_string(round) + "': rounds are numbered 1 to 3", false;
    std::map<int, std::vector<std::string>> names;
    for (int round = 1; round <= 3; ++round) {
        auto it = pools.find(round);
        if (it == pools.end() || it->second.empty())
            return ctx.error = "round " + std::to_string(round) +
                               " has no stage: author a pool of stage templates "
                               "under the key '" +
                               std::to_string(round) + "'",
                   false;
        for (size_t i = 0; i < it->second.size(); ++i) {
            std::string where = "key '" + std::to_string(round) + "', entry " + std::to_string(i) + ": ";
            const Template* stage = Rules::Referenced(it->second[i], ctx);
            if (!stage) return ctx.error = where + "expected a stage template, got null", false;
            if (!Rules::RootCarriesAll(*stage, {Rules::KindTestOf<StageObject>()}, "a stage", ctx))
                return ctx.error = where + ctx.error, false;
            std::string name = StageNameOf(*stage);
            if (name.empty())
                return ctx.error =
                           where + "'" + stage->ResourcePath() + "' has no stageName on its StageObject",
                       false;
            const Json* first = stage->RootValue("StageObject", "firstCheckpointObject");
            if (!first || first->is_null())
                return ctx.error = where + "'" + stage->ResourcePath() +
                                   "' has no firstCheckpointObject on its StageObject",
                       false;
            names[round].push_back(name);
        }
    }
    for (int round = 1; round <= 2; ++round)
        for (const std::string& name : names[round]) {
            const auto& next = names[round + 1];
            if (std::any_of(next.begin(), next.end(), [&](const std::string& n) { return n != name; }))
                continue;
            return ctx.error = "key '" + std::to_string(round + 1) + "': after '" + name + "' in round " +
                               std::to_string(round) + " the draw needs a stage of another name in round " +
                               std::to_string(round + 1) + ", and its pool holds only '" + name + "'",
                   false;
        }
    return true;
}

bool CheckLineUp(const TemplateRef& ref, DecodeContext& ctx) {
    const Template* lineUp = Rules::Referenced(ref, ctx);
    if (!lineUp) return true;
    if (!Rules::RootCarriesAll(*lineUp, {Rules::KindTestOf<RankingObject>()}, "a line-up", ctx)) return false;
    const Json* stands = lineUp->RootValue("RankingObject", "spawnPositionRankList");
    size_t count = stands && stands->is_array() ? stands->size() : 0;
    if (count >= kStands) return true;
    ctx.error = "'" + ref.path + "' has " + std::to_string(count) +
                " stands in its spawnPositionRankList, and the field needs " + std::to_string(kStands);
    return false;
}

Animator* ControllerAnimator(EnemyObject& bot) {
    SimpleCharacterController* controller = bot.simpleCharacterController;
    return controller ? controller->BodyAnimator() : nullptr;
}
}  // namespace

void StageManager::Create() {
    hasStarted = false;
    if (!rankingTemplate.IsSet()) {
        Log::Diag("flow",
                  "StageManager has no line-up template; author 'rankingTemplate' on Managers/StageManager");
        return;
    }
    SceneObject& lineUp = GetEngine().Templates().Instantiate(rankingTemplate);
    rankingObject = lineUp.GetComponent<RankingObject>();
    lineUp.SetActive(false);
}

StageObject* StageManager::CreateStage(const TemplateRef& ref) {
    SceneObject& copy = GetEngine().Templates().Instantiate(ref);
    StageObject* stage = copy.GetComponent<StageObject>();
    currentStageObject = stage;
    if (!stage) {
        Log::Diag("flow", "stage template '" + ref.path + "' has no StageObject on its root");
        return nullptr;
    }
    lastStageName = stage->stageName;
    stage->Close();
    return stage;
}

const std::vector<TemplateRef>* StageManager::Pool(int round) const {
    auto it = stageDict.find(round);
    if (it == stageDict.end() || it->second.empty()) {
        Log::Diag("flow", "the stage catalogue has no stage for round " + std::to_string(round) +
                              "; author a pool under that key of 'stageDict'");
        return nullptr;
    }
    return &it->second;
}

void StageManager::ResetStage() {
    currentStage = 1;
    if (const auto* pool = Pool(currentStage)) CreateStage(Technical::RandomIndex(*pool));
    hasStarted = false;
    if (rankingObject) rankingObject->indexOfPlayer = GetEngine().GetRandom().Range(0, Constants::FieldSize);
    PlayerManager::Instance()->playerIsChampion = false;
    RankManager::Instance()->ResetStage();
}

void StageManager::NextStage() {
    // The stage just played is gone by now (the line-up destroyed it); only its name is left.
    std::string previous = lastStageName;
    ++currentStage;
    const auto* pool = Pool(currentStage);
    if (!pool) {
        hasStarted = false;
        return;
    }
    bool hasOther = false;
    for (const auto& ref : *pool) hasOther = hasOther || StageNameOf(ref) != previous;
    const TemplateRef* drawn = &Technical::RandomIndex(*pool);
    if (!hasOther) {
        // Redrawing could never end. Playing the same stage twice is the lesser fault.
        Log::Diag("flow", "the pool of round " + std::to_string(currentStage) +
                              " holds no stage other than '" + previous +
                              "'; it is played again (author another stage for that round)");
    } else {
        while (StageNameOf(*drawn) == previous) drawn = &Technical::RandomIndex(*pool);
    }
    CreateStage(*drawn);
    hasStarted = false;
}

void StageManager::StartStage() {
    RankManager* rank = RankManager::Instance();
    rank->StartStage();

    StageObject* stage = currentStageObject.Get();
    if (stage) stage->Open();
    if (rankingObject) rankingObject->Object().SetActive(false);

    EnemyManager::Instance()->RespawnEnemies();
    PlayerManager::Instance()->ActivePlayerAtStage();

    bool elimination = stage && stage->isElimination;
    if (currentStage >= 1 && currentStage <= 3) {
        // Only the quota of the stage's own kind is written; the other keeps its last value.
        if (elimination)
            rank->maxEliminatedPlayers = kEliminationDropOuts[currentStage - 1];
        else
            rank->maxQualifiedPlayers = kRaceQualifiers[currentStage - 1];
    }

    RankPanel* counter = RankPanel::Instance();
    counter->Open();
    if (elimination) {
        counter->EliminateUpdate();
        counter->OpenEliminate();
        counter->CloseQualified();
    } else {
        counter->RankUpdate();
        counter->OpenQualified();
        counter->CloseEliminate();
    }

    if (stage && stage->stageTimer >= 1) {
        timer = float(stage->stageTimer);
        hasTime = true;
        counter->OpenTime();
        counter->TimeUpdate();
    } else {
        hasTime = false;
        counter->CloseTime();
    }

    CountdownPanel::Instance()->Open();
}

void StageManager::BeginStage() {
    hasStarted = true;
    EnemyManager::Instance()->UpdateMoveEnemies();
    if (SceneObject* avatar = PlayerManager::Instance()->characterObject.Get())
        if (auto* mover = avatar->GetComponent<CharacterMover>()) mover->canMove = true;
}

void StageManager::Update() {
    // The timer is only shown: rounds end through the rank manager, never at zero. It keeps running
    // after the round until the next stage start decides again whether there is one.
    if (!hasTime) return;
    timer -= GetEngine().GetTime().deltaTime;
    RankPanel::Instance()->TimeUpdate();
}

void StageManager::DestroyStage() {
    // The reference stays readable until the end of the frame: the line-up still asks the stage
    // just destroyed whether it was an elimination stage. The course leaves the world at once,
    // though: this frame's physics step comes before the destroys, and the contestants just placed
    // on their line-up stands would otherwise be pushed out of the old course's floors.
    if (StageObject* stage = currentStageObject.Get()) {
        stage->Close();
        GetEngine().GetScene().Destroy(stage->Object());
    }
}

void StageManager::EndStage() {
    DestroyStage();
}

Vec3 StageManager::StandPosition(int index) const {
    if (!rankingObject || index < 0 || size_t(index) >= rankingObject->spawnPositionRankList.size())
        return {};
    SceneObject* stand = rankingObject->spawnPositionRankList[size_t(index)].Get();
    return stand ? stand->transform.Position() : Vec3{};
}

void StageManager::NextRoundCinematic() {
    AdManager::Instance()->OnInterstitialShow();
    DestroyStage();
    if (rankingObject) rankingObject->Object().SetActive(true);
    AudioManager::Instance()->PlayJoinClip();
    EnemyManager* enemies = EnemyManager::Instance();
    enemies->SelectEnemiesNext();

    int playerStand = rankingObject ? rankingObject->indexOfPlayer : 0;
    PlayerManager::Instance()->ActiveAtCinematic(StandPosition(playerStand));
    hasStarted = false;

    // Bots keep the stand of their first line-up; the count skips the player's stand, and bots gone
    // from the scene do not use up a stand number.
    int i = 0;
    for (const auto& ref : enemies->enemyList) {
        EnemyObject* bot = ref.Get();
        if (!bot) continue;
        int s = i == playerStand ? i + 1 : i;
        if (bot->enemyStandIndex == -1) bot->enemyStandIndex = s;
        bot->Object().SetActive(true);
        if (bot->navMeshAgent) bot->navMeshAgent->SetEnabled(false);
        if (Animator* animator = ControllerAnimator(*bot)) {
            animator->Play("Idle");
            animator->SetBool("IsRunning", false);
        }
        bot->Object().transform.SetPositionAndRotation(StandPosition(bot->enemyStandIndex),
                                                       Quat::Euler(0, 180, 0));
        if (bot->rigidbody) bot->rigidbody->SetVelocity(Vec3::Zero());  // at rest on its stand, as the player
        i = s + 1;
    }

    GetEngine().GetTweens().DelayedCall(
        5, [this] { FallOff(); }, &Object());
}

void StageManager::FallOff() {
    Tweens& tweens = GetEngine().GetTweens();
    int a = 0;
    for (const auto& ref : EnemyManager::Instance()->enemyList) {
        EnemyObject* bot = ref.Get();
        if (!bot || !bot->isEliminated) continue;
        Ref<EnemyObject> pushed = bot;
        tweens.DelayedCall(
            float(a) * 0.1f,
            [pushed] {
                EnemyObject* b = pushed.Get();
                if (!b) return;
                if (b->rigidbody) b->rigidbody->isKinematic = false;
                if (Animator* animator = ControllerAnimator(*b)) animator->Play("Falling");
                if (b->rigidbody)
                    b->rigidbody->AddForce(b->Object().transform.Forward() * kFallImpulse,
                                           ForceMode::Impulse);
            },
            &bot->Object());
        ++a;
    }

    RankManager* rank = RankManager::Instance();
    if (!rank->IsPlayerOut()) {
        AudioManager::Instance()->PlayGoalClip();
        tweens.DelayedCall(
            4, [] { LevelSelectPanel::Instance()->NextLevel(); }, &Object());
        return;
    }
    tweens.DelayedCall(
        float(a) * 0.1f,
        [] {
            if (SceneObject* avatar = PlayerManager::Instance()->characterObject.Get()) {
                if (auto* animator = avatar->GetComponentInChildren<Animator>()) animator->Play("Falling");
                if (auto* body = avatar->GetComponentInChildren<Rigidbody>())
                    body->AddForce(avatar->transform.Forward() * kFallImpulse, ForceMode::Impulse);
            }
            ReturnLobbyPanel::Instance()->Open();
        },
        &Object());
}

void StageManager::Register(ComponentRegistry& registry) {
    registry.Register<StageManager>("StageManager")
        .Field("stageDict", &StageManager::stageDict, CheckPools)
        .Field("rankingTemplate", &StageManager::rankingTemplate, CheckLineUp);
}

}  // namespace scramble
