#pragma once
// A stand-in for the player in headless runs. During a round it works the on-screen controls as a
// thumb would: it sets the movement joystick's two values and presses the jump button, so that the
// avatar moves through the same controller, camera and mover code as in play.
//
// It plays each minigame the way a player watching the screen would, from what the screen shows,
// by the plan its stage's rules name (see MinigameRules and the plans under app/autopilot/): a race,
// the coins, the daisy, the hidden path, a match floor, a hexagon floor or any other arena. A fresh
// plan is made each time a course shows, so what a plan has seen never outlives its round. The
// autopilot itself is the hands: it aims at the plan's goal with this round's wobble, hesitates now
// and then, jumps when it stops making headway or the floor ahead ends, and presses the controls.
// It is a fair player, not a perfect one: each round it draws how steady its aim is, how often it
// hesitates, how quickly it reacts and how well it remembers, so it qualifies in some seeds and not
// in others. Its draws come from a generator of its own, so that the game's own draws do not depend
// on it.
#include <cstdint>
#include <memory>

#include "app/autopilot/AutopilotPlan.h"
#include "flow/MinigameRules.h"
#include "platform/core/Random.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"

namespace scramble {

class Button;
class Engine;
class Joystick;
class StageObject;

class Autopilot {
public:
    using Plan = MinigameRules::Plan;

    explicit Autopilot(uint64_t seed);
    ~Autopilot();

    /// Before a frame: sets the controls for it. Outside a round it leaves them alone.
    void Steer(Engine& engine);

    /// Jump presses so far.
    int JumpCount() const { return jumps; }

    /// How the autopilot reads the course of the round being played (Race before the first).
    Plan CurrentPlan() const { return planKind; }

    /// The plan that plays `kind` on `course` (a fresh one, knowing nothing yet).
    static std::unique_ptr<AutopilotPlan> MakePlan(Plan kind, const AutopilotCourse& course,
                                                   const AutopilotStyle& style, Random& random,
                                                   Engine& engine);

private:
    /// A course has shown: reads it, draws this round's style and makes its plan.
    void LearnCourse(Engine& engine, StageObject& stage);
    /// Where to go from `position`, on the floor plane; the zero vector to stand still.
    Vec3 Heading(Engine& engine, const Vec3& position, double now);
    /// Towards `target`, with this round's wobble; zero when within `arrivedRadius`.
    Vec3 Towards(const Vec3& position, const Vec3& target, double now, float arrivedRadius);
    /// Whether the floor ends ahead: true to jump now; may clear `heading` to wait at the edge.
    bool AtEdge(Engine& engine, const Vec3& position, Vec3& heading, double now);
    void Press(Button* jump, double now);
    void Release(Joystick* stick);

    // The engine's own generator, not the standard library's distributions: those differ between
    // standard libraries, and a seeded game must play the same everywhere.
    Random random;
    float Draw(float low, float high);

    // The round being played: its course, its plan and style, and the hands' checks of this round.
    Ref<StageObject> course;
    Plan planKind = Plan::Race;
    std::unique_ptr<AutopilotPlan> plan;
    AutopilotStyle style;
    struct RoundChecks {
        double hesitateUntil = -1;
        double nextProgressCheck = 0;
        Vec3 lastCheckedPosition{};
        bool isStuck = false;
        /// When the autopilot reached the edge it waits at, or -1.
        double edgeSince = -1;
    };
    RoundChecks checks;

    // Across rounds: the aim's wobble and when it is redrawn, the last jump, the stick's state.
    float wobble = 0;
    double nextWobble = 0;
    double lastJump = -10;
    bool isSteering = false;
    int jumps = 0;
};

}  // namespace scramble
