#pragma once
// A stand-in for the player in headless runs. During a round it works the on-screen controls as a
// thumb would: it sets the movement joystick's two values and presses the jump button, so that the
// avatar moves through the same controller, camera and mover code as in play.
//
// It plays each minigame the way a player watching the screen would, from what the screen shows:
// - a race: through the checkpoints ahead along the course's forward ("CamyTest") to the goal,
//   jumping when it stops making headway or the floor ahead ends, and holding back before a
//   pendulum that swings along the path until its heads will keep clear of the crossing;
// - the coins: to the nearest coin still lying; the daisy: after the daisy;
// - the hidden path: onto the tiles it has seen light up, row by row, guessing only when it has
//   waited a while and nobody has shown the way;
// - a match floor: it watches the flashes, and once the boards show the target it runs to a tile
//   it saw bear that picture (or one that shows it now), then stands on it;
// - a hexagon floor: on and on to hexagons still standing on its level, away from the crowd;
// - any other arena: to the spot of the floor farthest from what is coming (bombs, hammers,
//   sliding blocks), from the crowd and from the edges.
// It is a fair player, not a perfect one: each round it draws how steady its aim is, how often it
// hesitates, how quickly it reacts and how well it remembers, so it qualifies in some seeds and not
// in others. Its draws come from a generator of its own, so that the game's own draws do not depend
// on it.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "platform/core/Random.h"
#include "platform/math/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

class Button;
class CoinRandom;
class DaisyObject;
class Engine;
class HammerObject;
class HexagonObject;
class JumpObject;
class Joystick;
class MatchGroundObject;
class MatchLevelObject;
class PhysicsWorld;
class SceneObject;
class StageObject;
class TipToeObject;

class Autopilot {
public:
    explicit Autopilot(uint64_t seed);

    /// Before a frame: sets the controls for it. Outside a round it leaves them alone.
    void Steer(Engine& engine);

    /// Jump presses so far.
    int JumpCount() const { return jumps; }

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

    /// How the autopilot reads the course of the round being played.
    enum class Plan { Race, Coins, Daisy, HiddenPath, MatchFloor, HexFloor, Arena };
    Plan CurrentPlan() const { return plan; }

private:
    // How this round is played, drawn when a stage starts.
    struct Style {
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

    void LearnCourse(Engine& engine, StageObject& stage);
    /// Where to go from `position`, on the floor plane; the zero vector to stand still.
    Vec3 Heading(Engine& engine, const Vec3& position, double now);
    Vec3 RaceTarget(const Vec3& position) const;
    bool CoinTarget(const Vec3& position, Vec3& target) const;
    bool HiddenPathTarget(const Vec3& position, double now, Vec3& target);
    bool MatchTarget(const Vec3& position, Vec3& target);
    bool HexTarget(Engine& engine, const Vec3& position, Vec3& target);
    Vec3 ArenaSpot(Engine& engine, const Vec3& position, double now);
    /// Whether a pendulum's head, swinging along the course just ahead, would meet the avatar if it
    /// ran on now at `speed`: time to wait before it.
    bool PendulumInTheWay(const Vec3& position, float speed) const;
    /// Whether a sweeping bar is about to reach the avatar: time to jump.
    bool BarComing(Engine& engine, const Vec3& position);
    /// The row of the hidden path at `along` the course: -1 before it, the row count beyond it.
    int PathRowOf(float along) const;
    /// Towards `target`, with this round's wobble; zero when there.
    Vec3 Towards(const Vec3& position, const Vec3& target, double now, float arrivedRadius);
    void WatchMatchFloor();
    void WatchHiddenPath();
    /// Whether the floor ends ahead: true to jump now; may clear `heading` to wait at the edge.
    bool AtEdge(Engine& engine, const Vec3& position, Vec3& heading, double now);
    void Press(Button* jump, double now);
    void Release(Joystick* stick);

    // The engine's own generator, not the standard library's distributions: those differ between
    // standard libraries, and a seeded game must play the same everywhere.
    Random random;
    float Draw(float low, float high);

    // The course of the round being played.
    Ref<StageObject> course;
    Plan plan = Plan::Race;
    Vec3 courseForward{0, 0, 1};
    /// Checkpoints then goals, sorted along the course's forward.
    std::vector<Vec3> waypoints;
    Vec3 arenaCentre{};
    /// Spots of the arena's floor, each with how far its floor reaches around it (up to a few units).
    struct Spot {
        Vec3 position;
        float room = 0;
    };
    std::vector<Spot> arenaSpots;
    Ref<CoinRandom> coins;
    Ref<DaisyObject> daisy;
    Ref<MatchLevelObject> matchFloor;
    std::vector<Ref<TipToeObject>> pathTiles;
    /// The hidden path's rows, by their place along the course.
    std::vector<float> pathRows;
    std::vector<Ref<HexagonObject>> hexagons;
    std::vector<Ref<HammerObject>> hammers;
    Style style;

    // Live state.
    Vec3 spotTarget{};
    bool hasSpot = false;
    double nextLook = 0;
    Ref<HexagonObject> hexTarget;
    // What the autopilot has seen on the match floor this cycle: tile -> picture.
    std::map<const MatchGroundObject*, SpriteRef> seenPictures;
    std::set<const MatchGroundObject*> flashing;
    float lastThinkTimer = 0;
    Ref<MatchGroundObject> matchChoice;
    // What it has seen of the hidden path: tiles that lit up, tiles that opened.
    std::set<const TipToeObject*> seenSolid, seenFalse;
    double pathWaitSince = -1;
    Ref<TipToeObject> pathGuess;
    // Each sweeper's heading at the last frame, to read how fast it turns.
    std::map<const void*, float> sweeperHeadings;
    bool barWasComing = false, barMissed = false;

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
