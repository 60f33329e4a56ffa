#pragma once
// The daisy meadow: after the daisy wherever it walks (along the course while there is none).
#include "app/autopilot/AutopilotPlan.h"

namespace scramble {

class DaisyObject;

class DaisyPlan : public AutopilotPlan {
public:
    DaisyPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random);

    std::optional<AutopilotGoal> Goal(Engine& engine, const Vec3& position, double now) override;

private:
    Ref<DaisyObject> daisy;
};

}  // namespace scramble
