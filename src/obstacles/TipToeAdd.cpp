/*
 * Keeps the trail of found tiles and steers the bots by it. AddTipToe appends a tile once and may
 * redirect the whole roster; TrailHead picks an index out of that list, and GetRandomPosition
 * turns an index into a point to walk to. The code here only appends, so an index keeps meaning
 * the same tile.
 */
#include "obstacles/TipToeAdd.h"

#include <algorithm>
#include <cmath>

#include "bots/EnemyObject.h"
#include "obstacles/Contestants.h"
#include "obstacles/TipToeObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

namespace {
constexpr float kAreaFraction = 1.0f / 3.0f;

void SendBot(EnemyObject& bot, const Vec3& point, bool canCancel) {
    bot.canCancelNavMesh = canCancel;
    if (NavAgent* agent = bot.navMeshAgent) {
        agent->SetEnabled(true);
        agent->SetDestination(point);
    }
}
}  // namespace

void TipToeAdd::AddTipToe(TipToeObject& tile) {
    if (std::any_of(tipToeObjectList.begin(), tipToeObjectList.end(),
                    [&](const Ref<TipToeObject>& t) { return t == &tile; }))
        return;
    auto* roster = Contestants::Roster();
    // Tested before the tile is appended below; afterwards the list would never be empty.
    if (tipToeObjectList.empty() && roster) {
        // Everybody sets off at once towards the first tile found, each to a point of its own.
        for (auto& bot : *roster)
            if (bot) SendBot(*bot, Contestants::RandomPointOf(tile.GetTransform(), kAreaFraction), false);
    }
    // Comes after the first-tile case, so that a first tile at the goal still leaves the bots
    // heading for the goal.
    if (tile.nearGoal && roster && goalTransform) {
        Vec3 goal = Contestants::RandomPointOf(goalTransform->transform, kAreaFraction);
        for (auto& bot : *roster)
            if (bot) SendBot(*bot, goal, true);
    }
    if (NavSourceMarker* walkable = tile.marker.Get()) walkable->Object().SetActive(true);
    tipToeObjectList.emplace_back(&tile);
}

int TipToeAdd::TrailHead(const Vec3& forward) const {
    int head = -1;
    float headAlong = 0;
    for (int i = 0; i < int(tipToeObjectList.size()); ++i) {
        const TipToeObject* tile = tipToeObjectList[size_t(i)].Get();
        if (!tile) continue;
        const Transform& placement = tile->GetTransform();
        const float along = Dot(placement.Position(), forward);
        const Vec3 scale = placement.LossyScale();
        // Later finds of the same row take over, so that the bots follow a row that turns aside.
        const float halfTile = 0.5f * std::min(std::abs(scale.x), std::abs(scale.z));
        // The tolerance is half the tile's shorter side: for a tile of 2 by 3 it is 1, so with
        // headAlong at 10 a newer tile at 9.2 takes over and one at 8.5 does not.
        if (head < 0 || along >= headAlong - halfTile) {
            head = i;
            headAlong = std::max(along, headAlong);
        }
    }
    return head;
}

// A tile destroyed since it was found also gives the origin, as does the -1 of TrailHead.
Vec3 TipToeAdd::GetRandomPosition(int index) {
    if (index < 0 || size_t(index) >= tipToeObjectList.size()) return Vec3::Zero();
    TipToeObject* tile = tipToeObjectList[size_t(index)].Get();
    if (!tile) return Vec3::Zero();
    return Contestants::RandomPointOf(tile->GetTransform(), kAreaFraction);
}

void TipToeAdd::Register(ComponentRegistry& r) {
    r.Register<TipToeAdd>("TipToeAdd").Field("goalTransform", &TipToeAdd::goalTransform);
}

}  // namespace scramble
