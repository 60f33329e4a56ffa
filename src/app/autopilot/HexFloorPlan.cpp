/*
 * Keeps the player moving over a floor of hexagons by choosing one tile at a time. The constructor
 * gathers the tiles once; Goal holds on to its chosen tile while that tile stands, is level and is
 * not yet reached, and otherwise scores the rest and takes the lowest. Positions in the scan go
 * through a per-tile cache, so a large floor stays cheap to search.
 */
#include "app/autopilot/HexFloorPlan.h"

#include <cmath>
#include <limits>

#include "flow/StageObject.h"
#include "obstacles/HexagonObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweens.h"

namespace scramble {

namespace {
/// Whether a hexagon still holds: shown, solid and not sinking.
bool Standing(HexagonObject& hex, Tweens& tweens) {
    if (!hex.Object().ActiveInHierarchy() || tweens.IsTweening(hex.Object())) return false;
    MeshRenderer* renderer = hex.Renderer();
    Collider* collider = hex.collider ? hex.collider.Get() : hex.Object().GetComponent<Collider>();
    return renderer && renderer->IsEnabled() && collider && collider->IsEnabled();
}
}  // namespace

HexFloorPlan::HexFloorPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random)
    : AutopilotPlan(std::move(course), style, random) {
    if (StageObject* stage = this->course.stage.Get())
        for (HexagonObject* hex : stage->Object().GetComponentsInChildren<HexagonObject>())
            hexagons.push_back(Tile{hex});
}

Vec3 HexFloorPlan::PlaceOf(Tile& tile, HexagonObject& hex) {
    const Transform& t = hex.GetTransform();
    // The stamp is taken from the scene at the moment of reading, so a later ChangedSince compares
    // against exactly the state that produced the cached position.
    if (!tile.isRead || t.ChangedSince(tile.seen)) {
        tile.at = t.Position();
        tile.seen = hex.Object().GetScene().TransformStamp();
        tile.isRead = true;
    }
    return tile.at;
}

std::optional<AutopilotGoal> HexFloorPlan::Goal(Engine& engine, const Vec3& position, double) {
    using autopilot::FlatDistance;
    Tweens& tweens = engine.GetTweens();
    // With the player at height 10, tiles between 7.5 and 10.5 count, which leaves out the floors
    // above and below that band.
    auto onLevel = [&](const Vec3& at) { return at.y > position.y - 2.5f && at.y < position.y + 0.5f; };
    // The choice is dropped at 0.6, before the 0.3 arrival radius is reached, so a new target is
    // picked while still running and the player does not halt on a tile.
    if (HexagonObject* current = hexTarget.Get();
        current && Standing(*current, tweens) && onLevel(current->GetTransform().Position()) &&
        FlatDistance(current->GetTransform().Position(), position) > 0.6f)
        return AutopilotGoal{current->GetTransform().Position(), 0.3f};
    hexTarget = nullptr;
    std::vector<Vec3> crowd = autopilot::CrowdPositions();
    float best = std::numeric_limits<float>::max();
    for (Tile& tile : hexagons) {
        HexagonObject* hex = tile.hex.Get();
        if (!hex) continue;
        Vec3 at = PlaceOf(tile, *hex);
        if (!onLevel(at) || !Standing(*hex, tweens)) continue;
        float d = FlatDistance(at, position);
        // Leaves out the tile underfoot, which would otherwise be reached at once.
        if (d < 1.2f) continue;
        // Lowest wins. A tile 2.5 away with two bots on it and 4 from the centre scores 0 + 3 +
        // 0.6 = 3.6; an empty one 4 away and as central scores 1.5 + 0.6 = 2.1 and is preferred.
        // The draw adds up to 0.5, and is made once per candidate, so changing the filters above
        // shifts a seeded game.
        float score = std::abs(d - 2.5f) + 1.5f * float(autopilot::CrowdNear(crowd, at, 1.5f)) +
                      0.15f * FlatDistance(at, course.centre) + Draw(0, 0.5f);
        if (score < best) {
            best = score;
            hexTarget = hex;
        }
    }
    if (!hexTarget) return std::nullopt;
    return AutopilotGoal{hexTarget->GetTransform().Position(), 0.3f};
}

}  // namespace scramble
