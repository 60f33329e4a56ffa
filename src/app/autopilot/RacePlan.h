#pragma once
// A race: through the checkpoints ahead along the course's forward to the goal, holding back before
// a pendulum that swings along the path until its heads will keep clear of the crossing.
#include "app/autopilot/AutopilotPlan.h"

namespace scramble {

class HammerObject;

class RacePlan : public AutopilotPlan {
public:
    RacePlan(AutopilotCourse course, const AutopilotStyle& style, Random& random);

    /// A hammer head on a spinning rotor: the rotor's hub, its axle (world), the head's place from the
    /// hub and the spin about the axle in degrees per second.
    struct Swing {
        Vec3 hub, axle, head;
        float degreesPerSecond = 0;
    };
    /// Whether a runner at `position`, on a course running along `forward`, is to wait before `swing`
    /// rather than run on at `speed`: the head swings along the path just ahead and would meet the
    /// runner on its way past the hub. Heads that turn across the path, hubs far ahead or already
    /// reached (waiting there is worse than going on) do not hold it back.
    static bool WaitsFor(const Swing& swing, const Vec3& position, const Vec3& forward, float speed);

    std::optional<AutopilotGoal> Goal(Engine& engine, const Vec3& position, double now) override;
    EdgeRule AtEdge() const override { return EdgeRule::JumpAfterWaiting; }

private:
    /// Whether a pendulum's head, swinging along the course just ahead, would meet the avatar if it
    /// ran on now at `speed`: time to wait before it.
    bool PendulumInTheWay(const Vec3& position, float speed) const;

    std::vector<Ref<HammerObject>> hammers;
};

}  // namespace scramble
