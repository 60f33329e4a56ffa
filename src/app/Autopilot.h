#pragma once
// A stand-in for the player in headless runs. During a round it works the on-screen controls as a
// thumb would: it sets the movement joystick's two values and presses the jump button, so that the
// avatar moves through the same controller, camera and mover code as in play.
//
// It follows the course: through the checkpoints ahead along the course's forward ("CamyTest") to
// the goal of a race, or to the middle of the arena of an elimination stage, jumping when it stops
// making headway or the floor ahead ends. It is a fair player, not a perfect one: each round it draws
// how steady its aim is and how often it hesitates, so it qualifies in some seeds and not in others.
// Its draws come from a generator of its own, so that the game's own draws do not depend on it.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"

namespace scramble {

class Button;
class Engine;
class Joystick;
class SceneObject;
class StageObject;

class Autopilot {
public:
    explicit Autopilot(uint64_t seed);

    /// Before a frame: sets the controls for it. Outside a round it leaves them alone.
    void Steer(Engine& engine);

    /// Jump presses so far.
    int JumpCount() const { return jumps; }

private:
    // How this round is played, drawn when a stage starts.
    struct Style {
        /// Largest aiming error, degrees.
        float wobbleDegrees = 0;
        /// Chance per second of stopping for a moment.
        float hesitationRate = 0;
        /// Share of a full push on the joystick.
        float push = 1;
    };

    void LearnCourse(StageObject& stage);
    /// Where to go from `position`, on the floor plane; the zero vector to stand still.
    Vec3 Heading(const Vec3& position, double now);
    /// Whether the floor ends ahead: true to jump now; may clear `heading` to wait at the edge.
    bool AtEdge(Engine& engine, const Vec3& position, Vec3& heading, double now);
    void Press(Button* jump, double now);
    void Release(Joystick* stick);

    std::mt19937_64 random;
    float Draw(float low, float high);

    // The course of the round being played.
    Ref<StageObject> course;
    Vec3 courseForward{0, 0, 1};
    /// Checkpoints then goals, sorted along the course's forward.
    std::vector<Vec3> waypoints;
    Vec3 arenaCentre{};
    /// Half the size of the arena's start area, x and z.
    Vec3 arenaHalfSize{1, 0, 1};
    bool isElimination = false;
    Style style;

    // Live state.
    Vec3 wanderTarget{};
    double nextWander = 0;
    float wobble = 0;
    double nextWobble = 0;
    double hesitateUntil = -1;
    double nextProgressCheck = 0;
    Vec3 lastCheckedPosition{};
    bool isStuck = false;
    double lastJump = -10;
    /// When the autopilot reached the edge it waits at, or -1.
    double edgeSince = -1;
    bool isSteering = false;
    int jumps = 0;
};

}  // namespace scramble
