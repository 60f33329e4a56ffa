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
    std::vector<Ref<HexagonObject>> hexagons;
    /// The hexagon it is making for.
    Ref<HexagonObject> hexTarget;
};

}  // namespace scramble
