/*
 * Chases a DaisyObject found once at construction, reading its position anew on each Goal call so
 * the target moves with it. With no daisy to follow, the target is the next race waypoint.
 */
#include "app/autopilot/DaisyPlan.h"

#include "flow/StageObject.h"
#include "obstacles/DaisyObject.h"

namespace scramble {

DaisyPlan::DaisyPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random)
    : AutopilotPlan(std::move(course), style, random) {
    if (StageObject* stage = this->course.stage.Get())
        daisy = stage->Object().GetComponentInChildren<DaisyObject>();
}

std::optional<AutopilotGoal> DaisyPlan::Goal(Engine&, const Vec3& position, double) {
    DaisyObject* chased = daisy.Get();
    return AutopilotGoal{chased ? chased->GetTransform().Position() : course.RaceTarget(position), 0};
}

}  // namespace scramble
