#include "app/autopilot/ArenaPlan.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "flow/StageObject.h"
#include "obstacles/BombObject.h"
#include "obstacles/GateObject.h"
#include "obstacles/HammerObject.h"
#include "obstacles/JumpObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

namespace scramble {

using autopilot::Flat;
using autopilot::FlatDistance;
using autopilot::FloorBelow;
using autopilot::Rotated;

namespace {
// The floor is looked over on a grid of this spacing, this far around the start, and a spot's room
// is how far (up to kMaxRoom) its floor reaches in every direction.
constexpr float kSpotSpacing = 1.5f;
constexpr float kArenaReach = 24;
constexpr float kMaxRoom = 3;
// How far ahead, in seconds, a sliding block's path is read.
constexpr float kBlockLookAhead = 1.6f;
// A sweeping bar this close in time is jumped.
constexpr float kBarJumpSeconds = 0.2f;

// The heading of `v` in the same sense as Rotated, degrees.
float HeadingOf(const Vec3& v) {
    return std::atan2(v.x, v.z) / kDegToRad;
}

// A box's footprint on the floor: its centre and half sizes along world x and z.
struct Footprint {
    Vec3 centre;
    float halfX = 0, halfZ = 0;
};

// A sweeper's bar seen from above: a segment centre ± half, `width` across.
struct Bar {
    Vec3 centre, half;
    float width;
};

Bar BarOf(const BoxCollider& box) {
    const Transform& t = box.Object().transform;
    Vec3 scale = t.LossyScale();
    Vec3 alongX = t.Rotation() * Vec3{box.size.x * scale.x * 0.5f, 0, 0};
    Vec3 alongZ = t.Rotation() * Vec3{0, 0, box.size.z * scale.z * 0.5f};
    Vec3 half = Flat(alongX).Length() > Flat(alongZ).Length() ? alongX : alongZ;
    float width = std::min(Flat(alongX).Length(), Flat(alongZ).Length());
    return {t.TransformPoint(box.center), half, width};
}

Footprint FootprintOf(const BoxCollider& box) {
    const Transform& t = box.Object().transform;
    Vec3 scale = t.LossyScale();
    Quat rotation = t.Rotation();
    Vec3 axes[3] = {rotation * Vec3{box.size.x * scale.x * 0.5f, 0, 0},
                    rotation * Vec3{0, box.size.y * scale.y * 0.5f, 0},
                    rotation * Vec3{0, 0, box.size.z * scale.z * 0.5f}};
    Footprint f;
    f.centre = t.TransformPoint(box.center);
    for (const Vec3& a : axes) {
        f.halfX += std::abs(a.x);
        f.halfZ += std::abs(a.z);
    }
    return f;
}

float DistanceToFootprint(const Footprint& f, const Vec3& point) {
    float dx = std::max(0.0f, std::abs(point.x - f.centre.x) - f.halfX);
    float dz = std::max(0.0f, std::abs(point.z - f.centre.z) - f.halfZ);
    return std::sqrt(dx * dx + dz * dz);
}

// Distance on the floor plane from `point` to the segment a-b.
float DistanceToSegment(const Vec3& point, const Vec3& a, const Vec3& b) {
    Vec3 ab = Flat(b - a), ap = Flat(point - a);
    float length = Dot(ab, ab);
    float t = length > 1e-6f ? std::clamp(Dot(ap, ab) / length, 0.0f, 1.0f) : 0.0f;
    return Flat(ap - ab * t).Length();
}
}  // namespace

ArenaPlan::ArenaPlan(AutopilotCourse course, const AutopilotStyle& style, Random& random, Engine& engine)
    : AutopilotPlan(std::move(course), style, random) {
    PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    if (!physics) return;
    const Vec3 centre = this->course.centre;
    for (float x = -kArenaReach; x <= kArenaReach; x += kSpotSpacing)
        for (float z = -kArenaReach; z <= kArenaReach; z += kSpotSpacing) {
            Vec3 point = centre + Vec3{x, 0, z};
            if (!FloorBelow(*physics, point)) continue;
            float room = kMaxRoom;
            for (int k = 0; k < 8 && room > 0; ++k) {
                Vec3 direction = Rotated(Vec3::Forward(), 45.0f * k);
                for (float d = 1; d <= room; d += 1)
                    if (!FloorBelow(*physics, point + direction * d)) {
                        room = d - 1;
                        break;
                    }
            }
            arenaSpots.push_back({point, room});
        }
}

std::optional<AutopilotGoal> ArenaPlan::Goal(Engine& engine, const Vec3& position, double now) {
    return AutopilotGoal{Spot(engine, position, now), 0.6f};
}

bool ArenaPlan::WantsJump(Engine& engine, const Vec3& position, bool isGrounded) {
    // Each pass of a bar is one chance to mistime the jump.
    bool coming = BarComing(engine, position);
    if (coming && !barWasComing) barMissed = Draw(0, 1) < style.barMiss;
    barWasComing = coming;
    return coming && isGrounded && !barMissed;
}

Vec3 ArenaPlan::Spot(Engine& engine, const Vec3& position, double now) {
    if (hasSpot && now < nextLook) return spotTarget;
    nextLook = now + style.reaction;
    PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    StageObject* stage = course.stage.Get();
    if (!stage) return spotTarget;
    SceneObject& root = stage->Object();

    // What is coming: blocks along their slides, bombs (armed ones most), hammers, the crowd.
    struct Block {
        Footprint box;
        Vec3 velocity;
    };
    const Pieces& pieces = PiecesOf(root);
    std::vector<Block> blocks;
    for (GateObject* gate : pieces.gates)
        if (SceneObject* part = gate->gateTransform.Get()) {
            Vec3 velocity = gate->GetTransform().Up() * gate->addition;
            for (BoxCollider* box : part->GetComponentsInChildren<BoxCollider>())
                if (!box->isTrigger) blocks.push_back({FootprintOf(*box), velocity});
        }
    struct Blast {
        Vec3 at;
        float radius, weight;
    };
    std::vector<Blast> blasts;
    for (BombObject* bomb : pieces.bombs)
        blasts.push_back(
            {bomb->GetTransform().Position(), bomb->bombRadius * 0.7f, bomb->hasExploded ? 10.0f : 4.0f});
    for (HammerObject* hammer : pieces.hammers)
        if (hammer->GetTransform().Position().y > position.y - 1.5f)
            blasts.push_back({hammer->GetTransform().Position(), HammerObject::kRadius, 6});
    // Bars that sweep the floor: a spot within a bar's reach is one where every turn brings a jump,
    // so a player who has the choice stands out of it.
    struct Sweep {
        Vec3 pivot;
        float reach;
    };
    std::vector<Sweep> sweeps;
    for (const auto& [sweeper, boxes] : pieces.sweepers) {
        Vec3 pivot = sweeper->GetTransform().Position();
        float reach = 0;
        for (const BoxCollider* box : boxes)
            if (!box->isTrigger) {
                Bar bar = BarOf(*box);
                reach = std::max({reach, FlatDistance(bar.centre + bar.half, pivot) + bar.width,
                                  FlatDistance(bar.centre - bar.half, pivot) + bar.width});
            }
        if (reach > 0) sweeps.push_back({pivot, reach});
    }
    std::vector<Vec3> crowd = autopilot::CrowdPositions();

    auto score = [&](const FloorSpot& spot) {
        float s = 0.08f * FlatDistance(spot.position, position);
        s += 3.0f * std::clamp(1.0f - spot.room / kMaxRoom, 0.0f, 1.0f);
        for (const Block& block : blocks) {
            float danger = 0;
            for (float t = 0; t <= kBlockLookAhead; t += 0.4f) {
                Footprint later = block.box;
                later.centre = later.centre + block.velocity * t;
                float d = DistanceToFootprint(later, spot.position);
                danger = std::max(
                    danger, (1.0f - 0.5f * t / kBlockLookAhead) * std::clamp(1.0f - d / 1.5f, 0.0f, 1.0f));
            }
            s += 8.0f * danger;
        }
        for (const Blast& blast : blasts)
            s += blast.weight *
                 std::clamp(1.0f - FlatDistance(blast.at, spot.position) / blast.radius, 0.0f, 1.0f);
        for (const Vec3& bot : crowd)
            s += std::clamp(1.0f - FlatDistance(bot, spot.position) / 2.5f, 0.0f, 1.0f);
        for (const Sweep& sweep : sweeps)
            s += 3.0f * std::clamp((sweep.reach + 1.5f - FlatDistance(sweep.pivot, spot.position)) / 1.5f,
                                   0.0f, 1.0f);
        return s;
    };

    // The best spot is the first of the lowest score whose floor is still there. Floors that give
    // way are looked at again (a spot over a hole is no spot), but a ray down costs far more than a
    // score, so the spots are ranked first and the floor is probed best first: the first that holds
    // is the one a walk in order, probing each, would have chosen.
    ranked.clear();
    for (size_t i = 0; i < arenaSpots.size(); ++i) {
        const FloorSpot& spot = arenaSpots[i];
        float s = score(spot);
        // Changing one's mind needs a reason.
        if (hasSpot && FlatDistance(spot.position, spotTarget) < 0.1f) s -= 0.3f;
        // A score that is not a number, or no better than the largest, never wins.
        if (s < std::numeric_limits<float>::max()) ranked.push_back({s, i});
    }
    std::sort(ranked.begin(), ranked.end());
    // Probing brings the world's pending changes in; a look does so even when no spot is probed, as
    // a probe of each spot did.
    if (physics && !arenaSpots.empty()) physics->Sync();
    Vec3 chosen = hasSpot ? spotTarget : course.centre;
    for (const auto& [s, i] : ranked)
        if (!physics || FloorBelow(*physics, arenaSpots[i].position)) {
            chosen = arenaSpots[i].position;
            break;
        }
    spotTarget = chosen;
    hasSpot = true;
    return spotTarget;
}

const ArenaPlan::Pieces& ArenaPlan::PiecesOf(SceneObject& root) {
    uint64_t stamp = root.GetScene().HierarchyStamp();
    if (pieces.root == &root && pieces.stamp == stamp) return pieces;
    pieces = Pieces{};
    pieces.root = &root;
    pieces.stamp = stamp;
    root.GetComponentsInChildren(pieces.gates);
    root.GetComponentsInChildren(pieces.bombs);
    root.GetComponentsInChildren(pieces.hammers);
    std::vector<JumpObject*> sweepers;
    root.GetComponentsInChildren(sweepers);
    for (JumpObject* sweeper : sweepers)
        pieces.sweepers.push_back({sweeper, sweeper->Object().GetComponentsInChildren<BoxCollider>()});
    return pieces;
}

bool ArenaPlan::BarComing(Engine& engine, const Vec3& position) {
    StageObject* stage = course.stage.Get();
    if (!stage) return false;
    float dt = std::max(engine.GetTime().deltaTime, 1e-3f);
    bool coming = false;
    for (const auto& [sweeper, boxes] : PiecesOf(stage->Object()).sweepers) {
        // The bar's turn is read from how it moved since the last frame.
        float heading = HeadingOf(sweeper->GetTransform().Forward());
        auto [it, isNew] = sweeperHeadings.try_emplace(sweeper, heading);
        float turn = heading - it->second;
        while (turn > 180) turn -= 360;
        while (turn < -180) turn += 360;
        it->second = heading;
        if (isNew) continue;
        float speed = turn / dt;
        Vec3 pivot = sweeper->GetTransform().Position();
        for (const BoxCollider* box : boxes) {
            if (box->isTrigger) continue;
            auto [centre, half, width] = BarOf(*box);
            for (float ahead = 0.05f; ahead <= kBarJumpSeconds; ahead += 0.05f) {
                float angle = speed * ahead;
                Vec3 a = pivot + Rotated(Flat(centre - half - pivot), angle);
                Vec3 b = pivot + Rotated(Flat(centre + half - pivot), angle);
                if (DistanceToSegment(Flat(position), Flat(a), Flat(b)) < width + 0.6f) coming = true;
            }
        }
    }
    return coming;
}

}  // namespace scramble
