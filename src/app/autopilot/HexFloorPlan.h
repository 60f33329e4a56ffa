#pragma once
// A hexagon floor: on and on to hexagons still standing on its level, a stride or two away, out of
// the crowd and not far out towards the rim. It never stops at an edge: standing still is falling.
#include "app/autopilot/AutopilotPlan.h"

namespace scramble {

class HexagonObject;

class HexFloorPlan : public AutopilotPlan {
public:
    HexFloorPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random);

    std::optional<AutopilotGoal> Goal(Engine& engine, const Vec3& position, double now) override;
    EdgeRule AtEdge() const override { return EdgeRule::KeepGoing; }

private:
    struct Tile {
        Ref<HexagonObject> hex;
        /// Where it was when last read, and the scene's transform stamp then (see
        /// Transform::ChangedSince): a tile that has not moved since is not placed again.
        Vec3 at{};
        uint64_t seen = 0;
        bool isRead = false;
    };
    /// The tile's place: a walk up its parents only when it or one of them has moved.
    static Vec3 PlaceOf(Tile& tile, HexagonObject& hex);

    std::vector<Tile> hexagons;
    /// The hexagon it is making for.
    Ref<HexagonObject> hexTarget;
};

}  // namespace scramble
