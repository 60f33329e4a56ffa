#include "app/autopilot/RacePlan.h"

#include <cmath>

#include "flow/StageObject.h"
#include "obstacles/HammerObject.h"
#include "obstacles/WindmillObject.h"
#include "platform/math/Quat.h"

namespace scramble {

namespace {
// A contestant's run, units per second (the controller's move speed).
constexpr float kRunSpeed = 5.0f;
// A pendulum is weighed from this far before its hub, and its heads are followed this far ahead in
// time, in steps of kSwingStep, while the avatar would cross to kClearBeyond past the hub.
constexpr float kSwingWatch = 5.0f;
constexpr float kSwingCommitted = 3.5f;
constexpr float kClearBeyond = 2.0f;
constexpr float kSwingStep = 0.05f;
// A head this close along the course and lower than this over the feet meets the avatar.
constexpr float kHeadReach = 1.5f;
constexpr float kHeadClearance = 2.8f;
}  // namespace

RacePlan::RacePlan(AutopilotCourse course, const AutopilotStyle& style, Random& random)
    : AutopilotPlan(std::move(course), style, random) {
    if (StageObject* stage = this->course.stage.Get())
        for (HammerObject* hammer : stage->Object().GetComponentsInChildren<HammerObject>())
            hammers.emplace_back(hammer);
}

std::optional<AutopilotGoal> RacePlan::Goal(Engine&, const Vec3& position, double) {
    if (PendulumInTheWay(position, kRunSpeed * style.push)) return std::nullopt;
    return AutopilotGoal{course.RaceTarget(position), 0};
}

bool RacePlan::WaitsFor(const Swing& swing, const Vec3& position, const Vec3& forward, float speed) {
    // Only a head that swings down along the path can be timed from the ground; one that turns
    // across it is dodged like any other obstacle.
    if (std::abs(Dot(swing.axle, forward)) > 0.3f || std::abs(swing.axle.y) > 0.3f || speed <= 0)
        return false;
    float ahead = Dot(autopilot::Flat(swing.hub - position), forward);
    if (ahead < kSwingCommitted || ahead > kSwingWatch) return false;
    float crossing = (ahead + kClearBeyond) / speed;
    for (float t = 0; t <= crossing; t += kSwingStep) {
        Vec3 at = swing.hub + Quat::AngleAxis(swing.degreesPerSecond * t, swing.axle) * swing.head;
        Vec3 me = position + forward * (speed * t);
        if (std::abs(Dot(at - me, forward)) < kHeadReach && at.y - position.y < kHeadClearance) return true;
    }
    return false;
}

bool RacePlan::PendulumInTheWay(const Vec3& position, float speed) const {
    for (const auto& ref : hammers) {
        HammerObject* hammer = ref.Get();
        if (!autopilot::Shown(hammer)) continue;
        // The spinning rotor the head hangs from: its z is the axle.
        WindmillObject* rotor = nullptr;
        for (Transform* t = hammer->GetTransform().Parent(); t && !rotor; t = t->Parent())
            rotor = t->Object().GetComponent<WindmillObject>();
        if (!rotor) continue;
        Swing swing{
            rotor->GetTransform().Position(), rotor->GetTransform().Forward(), {}, rotor->speedRotation};
        swing.head = hammer->GetTransform().Position() - swing.hub;
        if (WaitsFor(swing, position, course.forward, speed)) return true;
    }
    return false;
}

}  // namespace scramble
