#include "obstacles/TipToeAdd.h"

#include <algorithm>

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
    if (tipToeObjectList.empty() && roster) {
        // Everybody sets off at once towards the first tile found, each to a point of its own.
        for (auto& bot : *roster)
            if (bot) SendBot(*bot, Contestants::RandomPointOf(tile.GetTransform(), kAreaFraction), false);
    }
    if (tile.nearGoal && roster && goalTransform) {
        Vec3 goal = Contestants::RandomPointOf(goalTransform->transform, kAreaFraction);
        for (auto& bot : *roster)
            if (bot) SendBot(*bot, goal, true);
    }
    if (NavSourceMarker* walkable = tile.marker.Get()) walkable->Object().SetActive(true);
    tipToeObjectList.emplace_back(&tile);
}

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
