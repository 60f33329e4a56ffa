#pragma once
// Any other arena: to the spot of the floor farthest from what is coming (bombs, hammers, sliding
// blocks, sweeping bars), from the crowd and from the edges, looked over again at the style's
// reaction; and a jump when a sweeping bar is about to reach it, mistimed now and then.
#include <map>

#include "app/autopilot/AutopilotPlan.h"

namespace scramble {

class BombObject;
class BoxCollider;
class GateObject;
class HammerObject;
class JumpObject;
class SceneObject;

class ArenaPlan : public AutopilotPlan {
public:
    /// Looks the floor over from the course's centre with `engine`'s physics.
    ArenaPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random, Engine& engine);

    std::optional<AutopilotGoal> Goal(Engine& engine, const Vec3& position, double now) override;
    bool WantsJump(Engine& engine, const Vec3& position, bool isGrounded) override;

private:
    Vec3 Spot(Engine& engine, const Vec3& position, double now);
    /// Whether a sweeping bar is about to reach `position`.
    bool BarComing(Engine& engine, const Vec3& position);

    /// What the arena under `root` holds that the plan looks out for, in the order of a walk of the
    /// hierarchy. Sweeping bars are looked for every frame and the arena's objects seldom change, so
    /// the walk is made again only when the stage is another or the scene's hierarchy has changed;
    /// everything else about the pieces (where they are, a box that is a trigger) is read live.
    struct Sweeper {
        JumpObject* sweeper = nullptr;
        std::vector<BoxCollider*> boxes;
    };
    struct Pieces {
        const SceneObject* root = nullptr;
        uint64_t stamp = 0;
        std::vector<GateObject*> gates;
        std::vector<BombObject*> bombs;
        std::vector<HammerObject*> hammers;
        std::vector<Sweeper> sweepers;
    };
    const Pieces& PiecesOf(SceneObject& root);

    /// Spots of the arena's floor, each with how far its floor reaches around it (up to a few units).
    struct FloorSpot {
        Vec3 position;
        float room = 0;
    };
    std::vector<FloorSpot> arenaSpots;
    // Each look's scores with the spot's index, kept between looks for its room.
    std::vector<std::pair<float, size_t>> ranked;

    // The spot it is making for and when it looks again.
    Vec3 spotTarget{};
    bool hasSpot = false;
    double nextLook = 0;
    // Each sweeper's heading at the last frame, to read how fast it turns; whether a bar was coming
    // then, and whether this pass of it is mistimed.
    std::map<const void*, float> sweeperHeadings;
    bool barWasComing = false, barMissed = false;
    Pieces pieces;
};

}  // namespace scramble
