#include "obstacles/MatchLevelObject.h"

#include "platform/scene/FieldRules.h"

#include <algorithm>

#include "bots/EnemyObject.h"
#include "obstacles/Contestants.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchIndicatorObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/sequence/Sequence.h"
#include "platform/tween/Tweens.h"
#include "shell/Technical.h"

namespace scramble {

namespace {
constexpr float kThinkSeconds = 15;
constexpr float kChoiceSeconds = 4;
constexpr float kFirstCycleDelay = 3;
constexpr float kNextCycleDelay = 4;
constexpr float kFlashOn = 2;
constexpr float kFlashOff = 0.5f;
constexpr int kMatchChance = 15;  // at most 15 of 0..100: 16 chances in 101
constexpr int kFlashChance = 45;  // 46 chances in 101
constexpr int kMinMatchCount = 2;
constexpr int kMaxMatchCount = 10;
}  // namespace

void MatchLevelObject::Start() {
    // The floor starts its first cycle when the stage is shown, not when the count-down ends, so that
    // the boards already count while the contestants wait at the start.
    StartSequence(Activation());
}

Sequence MatchLevelObject::Activation() {
    isResetting = true;
    co_await Seconds(kFirstCycleDelay);
    ShowingMatch();
}

void MatchLevelObject::ShowingMatch() {
    StartSequence(Cycle());
}

Sequence MatchLevelObject::Cycle() {
    for (auto& board : matchIndicatorObjects)
        if (board) board->HideMatch();
    for (auto& tile : matchGroundObjects)
        if (tile) tile->ResetMatch();
    if (auto* roster = Contestants::Roster())
        for (auto& bot : *roster) {
            if (!bot) continue;
            bot->canCancelNavMesh = false;
            if (bot->navMeshAgent) bot->navMeshAgent->SetEnabled(true);
        }

    isResetting = false;
    hasShown = false;
    thinkTimer = kThinkSeconds;
    choiceTimer = kChoiceSeconds;
    matchList.clear();

    DrawMatches();

    Random& random = GetEngine().GetRandom();
    while (thinkTimer > 0) {
        for (auto& tile : matchGroundObjects)
            if (random.Range(0, 101) <= kFlashChance && tile) tile->Showing();
        co_await Seconds(kFlashOn);
        for (auto& tile : matchGroundObjects)
            if (tile) tile->ResetMatch();
        co_await Seconds(kFlashOff);
    }
    // Once per cycle, after this cycle's draw: 6, 5, 4, 3, 2, 2, ...
    maxMatchCount = std::clamp(maxMatchCount - 1, kMinMatchCount, kMaxMatchCount);
}

void MatchLevelObject::DrawMatches() {
    if (matchSprites.empty() || matchGroundObjects.empty()) {
        Log::Diag("match", "a match floor needs images and tiles; this cycle draws nothing");
        return;
    }
    Random& random = GetEngine().GetRandom();
    currentSprite = Technical::RandomIndex(matchSprites);
    // A tile that does not match draws again until its image differs from the target; with no other
    // image in the set that would never end, so such a tile stays blank instead.
    bool hasOtherImage = std::any_of(matchSprites.begin(), matchSprites.end(),
                                     [&](const SpriteRef& s) { return !(s == currentSprite); });
    if (!hasOtherImage)
        Log::Diag("match", "the image set holds a single image; non-matching tiles stay blank");

    int count = 0;
    for (auto& tile : matchGroundObjects) {
        if (random.Range(0, 101) <= kMatchChance && count < maxMatchCount) {
            matchList.push_back(tile);
            ++count;
            continue;
        }
        SpriteRef image;
        if (hasOtherImage) do
                image = Technical::RandomIndex(matchSprites);
            while (image == currentSprite);
        if (tile) tile->AssignMatch(image, false);
    }
    if (matchList.empty()) matchList.push_back(Technical::RandomIndex(matchGroundObjects));
    for (auto& tile : matchList)
        if (tile) tile->AssignMatch(currentSprite, true);
}

void MatchLevelObject::Update() {
    if (isResetting) return;
    float dt = GetEngine().GetTime().deltaTime;
    if (thinkTimer > 0) {
        thinkTimer -= dt;
        for (auto& board : matchIndicatorObjects)
            if (board) board->UpdateTimer(thinkTimer);
        if (thinkTimer > 0) return;
    }
    if (!hasShown) {
        for (auto& board : matchIndicatorObjects)
            if (board) board->Show(currentSprite);
        hasShown = true;
        if (auto* roster = Contestants::Roster())
            for (auto& bot : *roster)
                if (bot && bot->Object().ActiveInHierarchy()) bot->ChooseImage();
    }
    isShowing = true;
    choiceTimer -= dt;
    if (choiceTimer > 0) return;
    Drop();
}

void MatchLevelObject::Drop() {
    for (auto& tile : matchGroundObjects)
        if (tile) tile->InMatch();
    if (auto* roster = Contestants::Roster())
        for (auto& bot : *roster)
            if (bot) bot->RevertChoose();
    isShowing = false;
    isResetting = true;
    // Unbound, so that only the round end's cancel-all stops it; the floor may be gone by then (the
    // stage is destroyed when the round ends), hence the check.
    Ref<MatchLevelObject> self(this);
    GetEngine().GetTweens().DelayedCall(kNextCycleDelay, [self] {
        if (MatchLevelObject* floor = self.Get(); floor && floor->Object().ActiveInHierarchy())
            floor->ShowingMatch();
    });
}

void MatchLevelObject::Register(ComponentRegistry& r) {
    r.Register<MatchLevelObject>("MatchLevelObject")
        .Field("matchIndicatorObjects", &MatchLevelObject::matchIndicatorObjects)
        .Field("matchGroundObjects", &MatchLevelObject::matchGroundObjects)
        .Field("matchSprites", &MatchLevelObject::matchSprites)
        .Field("maxMatchCount", &MatchLevelObject::maxMatchCount, Rules::Positive());
}

}  // namespace scramble
