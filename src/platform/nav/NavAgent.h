#pragma once
// An agent that walks its object over the walkable surface to a destination.
//
// Who owns the position. The agent steers and the body's owner walks: each navigation step (after
// Update, before physics) the agent hands the horizontal step it wants to `motor` and reports it as
// Velocity(); a bot's controller walks at that velocity through its character mover, so walls,
// steps, the mover's canMove, gravity, ground contact and jumps keep working; the agent never writes
// the transform while it has a motor. The agent keeps no position of its own: it reads the object's position
// at every step, so whatever moves the transform (a respawn, a push, a moving platform) simply moves the
// agent, and a jump of more than a metre in one frame, or a body the surface cannot follow, makes it re-plan
// from where the body now is. A kinematic rigid body follows the transform, so it follows the agent too.
// Without a motor (the daisy) the agent places the object itself, on the surface, y included.
//
// Paths. SetDestination plans at once when it can, so RemainingDistance is exact straight after it.
// When it cannot (the surface is not built yet, the agent is off the surface) the path is pending and
// RemainingDistance reads infinity until the path exists; it never reads 0 for a destination not yet
// reached. A mesh change re-plans every agent of that surface in the same navigation step, so paths
// go round tiles that dropped and take tiles that came back.
//
// Disabling the agent stops it and drops its path but keeps the destination; enabling it again
// re-plans from wherever the body is by then. ResetPath forgets the destination.
#include <functional>
#include <memory>

#include "platform/nav/NavPath.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class NavigationSystem;
struct NavAgentState;

class NavAgent final : public Component {
public:
    NavAgent();
    ~NavAgent() override;

    // Authored
    /// Top speed along the path, in metres per second. Sticky floors set it to 2. [Limit: >= 0]
    float speed = 3.5f;
    /// How fast the agent gains and loses speed, in metres per second squared. The heading follows
    /// the path at once, so an agent never drifts wide of a corner over a hole. [Limit: > 0]
    float acceleration = 8.0f;
    /// How fast the object turns to face its heading, in degrees per second. [Limit: >= 0]
    float angularSpeed = 120.0f;
    /// The agent stops this far before the end of its path, in metres. [Limit: >= 0]
    float stoppingDistance = 0.0f;
    /// Slow down before the end of the path so as to stop on it rather than at full speed.
    bool autoBraking = true;
    /// Turn the object to face the way it walks.
    bool updateRotation = true;
    /// Height of the object's position above the agent's feet, in metres (half the body's height for
    /// a body whose position is its centre).
    float baseOffset = 0.0f;

    /// Takes the agent's horizontal world-space step (y = 0) at each navigation step: moves the body,
    /// or notes it for the body's own controller. When empty the agent sets the transform itself.
    std::function<void(const Vec3& horizontalDelta)> motor;

    /// Sets where to go and plans the path at once when the surface allows (see the top of this
    /// file). The point is snapped to the surface within the surface's searchExtents. Returns false
    /// when the destination is refused (no surface near it; RemainingDistance then reads 0); a
    /// pending path returns true. May be called while the agent is disabled: it plans when enabled.
    bool SetDestination(const Vec3& point);
    /// The point last given to SetDestination (before snapping).
    Vec3 Destination() const { return destination; }
    bool HasDestination() const { return hasDestination; }
    /// Forgets the destination and stops.
    void ResetPath();

    /// Metres left along the path: the straight path from the agent's position on the surface through
    /// the corners to the path's end. 0 with no destination or a refused one; +infinity while the path
    /// is pending.
    float RemainingDistance() const;
    /// A path exists (Complete or Partial).
    bool HasPath() const;
    bool PathPending() const { return PathStatus() == NavPathStatus::Pending; }
    NavPathStatus PathStatus() const;
    /// The corners still ahead, from the agent's position to the end. Empty without a path.
    NavPath CurrentPath() const;
    /// Where the path ends: the snapped destination, or the nearest reachable point for a partial path.
    Vec3 PathEnd() const;
    /// The agent found the surface under it at its last step.
    bool IsOnNavMesh() const;
    /// The horizontal velocity the agent asked for at its last step, in metres per second.
    Vec3 Velocity() const { return velocity; }

    /// Moves the object to the surface point nearest `point` (within the surface's searchExtents) and
    /// re-plans from there. Returns false, moving nothing, when there is no surface near the point.
    bool Warp(const Vec3& point);

    void OnEnable() override;
    void OnDisable() override;

    static void Register(ComponentRegistry& registry);

private:
    friend class NavigationSystem;
    /// One navigation step of `dt` seconds (enabled agents only, called by the system).
    void Step(NavigationSystem& system, float dt);
    /// Tries to plan towards the destination from the body's position.
    void Plan(NavigationSystem& system);

    // Live state
    Vec3 destination{};
    bool hasDestination = false;
    Vec3 velocity{};
    std::unique_ptr<NavAgentState> state;
};

}  // namespace scramble
