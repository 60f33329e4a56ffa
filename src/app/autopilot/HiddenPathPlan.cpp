/*
 * Finds a way over rows of tiles of which some hold and some open. The constructor sorts the tiles
 * into rows along the course, Watch records which tiles have been seen lit or gone, and Goal asks
 * PathTarget for a tile in the row after the player's. PathTarget prefers a tile seen lit, then
 * waits, then guesses; when it returns false, Goal falls back to the race waypoints.
 */
#include "app/autopilot/HiddenPathPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/StageObject.h"
#include "obstacles/TipToeObject.h"
#include "platform/render/MeshRenderer.h"

namespace scramble {

HiddenPathPlan::HiddenPathPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random)
    : AutopilotPlan(std::move(course), style, random) {
    if (StageObject* stage = this->course.stage.Get())
        for (TipToeObject* tile : stage->Object().GetComponentsInChildren<TipToeObject>())
            pathTiles.emplace_back(tile);
    for (const auto& tile : pathTiles) {
        float along = Dot(tile->Object().transform.Position(), this->course.forward);
        bool known = false;
        // Tiles less than 0.5 apart along the course share a row, whose place is that of the first
        // tile found in it.
        for (float row : pathRows) known = known || std::abs(row - along) < 0.5f;
        if (!known) pathRows.push_back(along);
    }
    // PathRowOf and PathTarget take the front and back as the path's two ends, so the rows must be
    // in order.
    std::sort(pathRows.begin(), pathRows.end());
}

void HiddenPathPlan::Watch() {
    for (const auto& ref : pathTiles) {
        TipToeObject* tile = ref.Get();
        MeshRenderer* renderer = tile ? tile->meshRenderer.Get() : nullptr;
        if (!renderer) continue;
        if (!renderer->IsEnabled())
            seenFalse.insert(tile);
        else if (tile->solidMaterial && renderer->sharedMaterial == tile->solidMaterial)
            seenSolid.insert(tile);
    }
}

std::optional<AutopilotGoal> HiddenPathPlan::Goal(Engine&, const Vec3& position, double now) {
    Vec3 target;
    if (PathTarget(position, now, target)) return AutopilotGoal{target, 0.4f};
    return AutopilotGoal{course.RaceTarget(position), 0};
}

int HiddenPathPlan::PathRowOf(float along) const {
    if (pathRows.empty()) return -1;
    // Uses the mean gap between rows, or 3 for a single row. Rows at 10, 13 and 16 give a spacing
    // of 3, so anything before 8.5 is row -1, anything past 17.5 is row 3, and 12 falls to row 1.
    float spacing =
        pathRows.size() > 1 ? (pathRows.back() - pathRows.front()) / float(pathRows.size() - 1) : 3;
    if (along < pathRows.front() - spacing * 0.5f) return -1;
    if (along > pathRows.back() + spacing * 0.5f) return int(pathRows.size());
    int nearest = 0;
    for (int i = 1; i < int(pathRows.size()); ++i)
        if (std::abs(pathRows[i] - along) < std::abs(pathRows[nearest] - along)) nearest = i;
    return nearest;
}

bool HiddenPathPlan::PathTarget(const Vec3& position, double now, Vec3& target) {
    if (pathRows.empty()) return false;
    const Vec3 forward = course.forward;
    float along = Dot(position, forward);
    // Up to the path and past its last row the course is a plain race.
    if (along < pathRows.front() - 5.0f) return false;
    int row = PathRowOf(along);
    // On the last row there is no next one to look for, so the race takes over. Before the first
    // row the index is -1, which makes row 0 the next.
    if (row >= int(pathRows.size()) - 1) return false;
    int next = row + 1;
    Vec3 side = Cross(Vec3::Up(), forward);
    auto lateral = [&](const TipToeObject& tile) {
        return std::abs(Dot(tile.Object().transform.Position() - position, side));
    };
    auto inNextRow = [&](const TipToeObject& tile) {
        return PathRowOf(Dot(tile.Object().transform.Position(), forward)) == next;
    };

    const TipToeObject* best = nullptr;
    for (const auto& ref : pathTiles)
        if (TipToeObject* tile = ref.Get(); tile && seenSolid.count(tile) && inNextRow(*tile))
            if (!best || lateral(*tile) < lateral(*best)) best = tile;
    if (best) {
        // A shown tile ends both the wait and any guess, so the next unknown row starts with its
        // full patience.
        pathWaitSince = -1;
        pathGuess = nullptr;
        target = best->Object().transform.Position();
        return true;
    }
    // Nobody has shown the next row: wait a little for someone to, then guess a tile not seen open.
    if (pathGuess && (seenFalse.count(pathGuess.Get()) || !inNextRow(*pathGuess))) pathGuess = nullptr;
    // The guess is kept from call to call; drawing again each frame would make the player swerve
    // between tiles.
    if (!pathGuess) {
        if (pathWaitSince < 0) pathWaitSince = now;
        if (now - pathWaitSince < style.patience) {
            // Its own position lies within Goal's arrival radius, so the player stands still while
            // waiting.
            target = position;
            return true;
        }
        float bestScore = std::numeric_limits<float>::max();
        // The draw of up to 3.5 lets a tile somewhat to the side beat the one straight ahead: 3
        // aside with a draw of 0.2 scores 3.2, against 0 aside with a draw of 3.4.
        for (const auto& ref : pathTiles)
            if (TipToeObject* tile = ref.Get(); tile && !seenFalse.count(tile) && inNextRow(*tile))
                if (float score = lateral(*tile) + Draw(0, 3.5f); score < bestScore) {
                    bestScore = score;
                    pathGuess = tile;
                }
        // Clears the timer so that, if this guess opens, the player waits again before the next
        // one.
        pathWaitSince = -1;
        // Each tile of the row has been seen open, so there is nothing left to guess.
        if (!pathGuess) return false;
    }
    target = pathGuess->Object().transform.Position();
    return true;
}

}  // namespace scramble
