#pragma once
// How the autopilot plays one kind of minigame. The autopilot makes a fresh plan each time a course
// shows (the course's MinigameRules name which plan), so a plan owns everything it has seen of its
// course and nothing carries over from the last round. The autopilot's hands stay with the autopilot:
// the stick, the jump button, hesitation, the aim's wobble and the edge and headway checks.
//
// Per frame, once the plan is made: Watch every frame while the course shows (the count-down too);
// then, while the round runs and the player is not hesitating, Goal; then EdgeRule if the floor ends
// ahead, then WantsJump. A plan's draws come from the autopilot's own generator, in that order, so that
// a seeded game plays the same every time.
#include <optional>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"

namespace scramble {

class Engine;
class PhysicsWorld;
class StageObject;

/// How this round is played, drawn when a stage shows.
struct AutopilotStyle {
    /// Largest aiming error, degrees.
    float wobbleDegrees = 0;
    /// Chance per second of stopping for a moment.
    float hesitationRate = 0;
    /// Share of a full push on the joystick.
    float push = 1;
    /// Seconds between looks at an arena for a better spot.
    float reaction = 0.3f;
    /// Chance of remembering a picture seen flash on a match floor.
    float memory = 1;
    /// Seconds it waits at the hidden path's edge for someone to show the way before guessing.
    float patience = 2;
    /// Chance of mistiming the jump over a sweeping bar.
    float barMiss = 0;
};

/// What every plan reads of its course when it is made.
struct AutopilotCourse {
    Ref<StageObject> stage;
    /// The course's forward on the floor plane (along "CamyTest"; +z without one).
    Vec3 forward{0, 0, 1};
    /// Checkpoints then goals, sorted along `forward`.
    std::vector<Vec3> waypoints;
    /// The first checkpoint, or the stage root without one.
    Vec3 centre{};

    static AutopilotCourse Read(StageObject& stage);
    /// The first waypoint clearly ahead of `position`, the last one past them all; 10 ahead along
    /// the course without any.
    Vec3 RaceTarget(const Vec3& position) const;
};

/// Where a plan wants to go: a point on the floor, and how near it counts as there (0: run through).
struct AutopilotGoal {
    Vec3 target;
    float arrivedRadius = 0;
};

class AutopilotPlan {
public:
    /// What the autopilot does at an edge with no floor within a jump's reach.
    enum class EdgeRule {
        /// Stand at the edge (an arena: there is nothing beyond it).
        Wait,
        /// Wait a while for a platform to come, then jump anyway (a race).
        JumpAfterWaiting,
        /// Keep going for the target (a floor that vanishes behind: standing still is falling).
        KeepGoing
    };

    AutopilotPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random);
    virtual ~AutopilotPlan() = default;
    AutopilotPlan(const AutopilotPlan&) = delete;
    AutopilotPlan& operator=(const AutopilotPlan&) = delete;

    /// Every frame while the course shows: takes in what it shows.
    virtual void Watch() {}
    /// Where to go from `position` at game time `now`; nullopt to stand still.
    virtual std::optional<AutopilotGoal> Goal(Engine& engine, const Vec3& position, double now) = 0;
    virtual EdgeRule AtEdge() const { return EdgeRule::Wait; }
    /// Whether something other than the floor calls for a jump now (asked every steering frame).
    virtual bool WantsJump(Engine&, const Vec3&, bool /*isGrounded*/) { return false; }

protected:
    float Draw(float low, float high) { return random.Range(low, high); }

    const AutopilotCourse course;
    const AutopilotStyle style;

private:
    Random& random;
};

/// Small geometry and course readings shared by the plans and the autopilot's hands.
namespace autopilot {
/// `v` on the floor plane.
Vec3 Flat(const Vec3& v);
float FlatDistance(const Vec3& a, const Vec3& b);
/// `v` turned about the vertical by `degrees`, from +z towards +x.
Vec3 Rotated(const Vec3& v, float degrees);
/// Whether there is floor under `point` within a jump's fall.
bool FloorBelow(PhysicsWorld& physics, const Vec3& point);
/// Positions of the bots still on the course.
std::vector<Vec3> CrowdPositions();
/// How many of `crowd` stand within `radius` of `point` on the floor plane.
int CrowdNear(const std::vector<Vec3>& crowd, const Vec3& point, float radius);

/// Whether a component is there to see: its object active and itself enabled.
template <class T>
bool Shown(T* component) {
    return component && component->Object().ActiveInHierarchy() && component->IsEnabled();
}
}  // namespace autopilot

}  // namespace scramble
