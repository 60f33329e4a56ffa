/*
 * Plays a floor of picture tiles from memory. Watch runs through the count-down too and notes
 * pictures as they flash, clearing everything when the level's timer jumps up. Goal then asks
 * Target, which gives the middle of the floor until the level has shown its picture, and after
 * that the nearest standing tile known to match. Both share the remembered pictures and the
 * choice, so a new cycle also drops the old choice.
 */
#include "app/autopilot/MatchFloorPlan.h"

#include <limits>

#include "flow/StageObject.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchLevelObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

namespace scramble {

MatchFloorPlan::MatchFloorPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random)
    : AutopilotPlan(std::move(course), style, random) {
    if (StageObject* stage = this->course.stage.Get())
        matchFloor = stage->Object().GetComponentInChildren<MatchLevelObject>();
}

void MatchFloorPlan::Watch() {
    MatchLevelObject* level = matchFloor.Get();
    if (!level) return;
    // A new cycle deals new pictures: what was seen before no longer holds.
    if (level->thinkTimer > lastThinkTimer + 0.5f) {
        seenPictures.clear();
        flashing.clear();
        matchChoice = nullptr;
    }
    // Stored on each look so the test above measures one frame's change: 0.2 to 3 is a new cycle,
    // while 3 to 2.98 is the timer running down.
    lastThinkTimer = level->thinkTimer;
    for (const auto& ref : level->matchGroundObjects) {
        MatchGroundObject* tile = ref.Get();
        if (!tile) continue;
        SpriteRenderer* picture = tile->spriteRenderer.Get();
        if (!autopilot::Shown(picture)) {
            // Forgetting the tile here lets its next showing count as a new flash.
            flashing.erase(tile);
            continue;
        }
        // The insert succeeds only on the first frame of a flash, and the draw comes after it, so
        // a picture gets one chance however long it shows. Swapping the two would draw every frame
        // and spoil both the odds and the seeded order.
        if (flashing.insert(tile).second && Draw(0, 1) < style.memory) seenPictures[tile] = picture->sprite;
    }
}

std::optional<AutopilotGoal> MatchFloorPlan::Goal(Engine&, const Vec3& position, double) {
    Vec3 target;
    if (!Target(position, target)) return std::nullopt;
    // On the chosen tile it stands still; before the choice, anywhere near the middle will do.
    return AutopilotGoal{target, matchChoice ? 0.45f : 1.5f};
}

bool MatchFloorPlan::Target(const Vec3& position, Vec3& target) {
    MatchLevelObject* level = matchFloor.Get();
    if (!level) return false;
    auto standing = [](MatchGroundObject* tile) {
        Collider* collider = tile ? tile->collider.Get() : nullptr;
        // A tile without a collider counts as standing as long as it is active.
        return tile && tile->Object().ActiveInHierarchy() && (!collider || collider->IsEnabled());
    };
    if (!level->hasShown) {
        Vec3 middle{};
        int count = 0;
        for (const auto& ref : level->matchGroundObjects)
            if (MatchGroundObject* tile = ref.Get()) {
                middle = middle + tile->GetTransform().Position();
                ++count;
            }
        if (!count) return false;
        // The plain average of the tile positions, inactive tiles included, so it does not drift
        // as tiles drop out.
        target = middle * (1.0f / float(count));
        return true;
    }
    // A choice is kept while its tile stands, even if another match is nearer; once it falls, the
    // search starts over.
    if (!matchChoice || !standing(matchChoice.Get())) {
        matchChoice = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& ref : level->matchGroundObjects) {
            MatchGroundObject* tile = ref.Get();
            if (!standing(tile)) continue;
            SpriteRenderer* picture = tile->spriteRenderer.Get();
            auto seen = seenPictures.find(tile);
            // A picture visible now counts even if the memory draw missed it.
            bool showsTarget = autopilot::Shown(picture) && picture->sprite == level->currentSprite;
            bool remembered = seen != seenPictures.end() && seen->second == level->currentSprite;
            if (!showsTarget && !remembered) continue;
            if (float d = autopilot::FlatDistance(tile->GetTransform().Position(), position); d < best) {
                best = d;
                matchChoice = tile;
            }
        }
    }
    // With no match known, Goal returns nullopt and the player stands still; the search repeats on
    // the next call, so a picture shown later can still be used.
    if (!matchChoice) return false;
    target = matchChoice->GetTransform().Position();
    return true;
}

}  // namespace scramble
