#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "bots/EnemyManager.h"
#include "bots/EnemyObject.h"
#include "flow/StageManager.h"
#include "flow/StageObject.h"
#include "flow/panels/ControlPanel.h"
#include "obstacles/BombObject.h"
#include "obstacles/CoinObject.h"
#include "obstacles/CoinRandom.h"
#include "obstacles/DaisyObject.h"
#include "obstacles/GateObject.h"
#include "obstacles/HammerObject.h"
#include "obstacles/HexagonObject.h"
#include "obstacles/JumpObject.h"
#include "obstacles/MatchGroundObject.h"
#include "obstacles/MatchLevelObject.h"
#include "obstacles/TipToeAdd.h"
#include "obstacles/TipToeObject.h"
#include "obstacles/WindmillObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Joystick.h"
#include "player/CheckpointObject.h"
#include "player/GoalObject.h"
#include "player/PlayerManager.h"
#include "player/SimpleCharacterController.h"

namespace scramble {

namespace {
// A waypoint counts as passed once the avatar is this far beyond it along the course.
constexpr float kPassedMargin = 0.75f;
// How far ahead the floor is probed, and how far a jump carries (jump speed 8 against gravity 25 at
// a run of 5 units per second is about 3 units).
constexpr float kProbeAhead = 1.2f;
constexpr float kJumpReach = 2.8f;
constexpr float kProbeDepth = 3.5f;
// At an edge with nothing within reach, a racer waits this long for a platform before jumping anyway.
constexpr float kEdgePatience = 2.5f;
// Headway is checked this often; less than kMinHeadway in that time while pushing means stuck.
constexpr float kProgressInterval = 0.5f;
constexpr float kMinHeadway = 0.35f;
constexpr float kJumpCooldown = 0.7f;
// A contestant's run, units per second (the controller's move speed).
constexpr float kRunSpeed = 5.0f;

// Arenas: the floor is looked over on a grid of this spacing, this far around the start, and a
// spot's room is how far (up to kMaxRoom) its floor reaches in every direction.
constexpr float kSpotSpacing = 1.5f;
constexpr float kArenaReach = 24;
constexpr float kMaxRoom = 3;
// How far ahead, in seconds, a sliding block's path is read.
constexpr float kBlockLookAhead = 1.6f;
// A sweeping bar this close in time is jumped.
constexpr float kBarJumpSeconds = 0.2f;
// A pendulum is weighed from this far before its hub, and its heads are followed this far ahead in
// time, in steps of kSwingStep, while the avatar would cross to kClearBeyond past the hub.
constexpr float kSwingWatch = 5.0f;
constexpr float kSwingCommitted = 3.5f;
constexpr float kClearBeyond = 2.0f;
constexpr float kSwingStep = 0.05f;
// A head this close along the course and lower than this over the feet meets the avatar.
constexpr float kHeadReach = 1.5f;
constexpr float kHeadClearance = 2.8f;

Vec3 Flat(const Vec3& v) {
    return {v.x, 0, v.z};
}

float FlatDistance(const Vec3& a, const Vec3& b) {
    return Flat(a - b).Length();
}

// Turns `v` about the vertical by `degrees`, from +z towards +x.
Vec3 Rotated(const Vec3& v, float degrees) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c + v.z * s, 0, -v.x * s + v.z * c};
}

// The heading of `v` in the same sense as Rotated, degrees.
float HeadingOf(const Vec3& v) {
    return std::atan2(v.x, v.z) / kDegToRad;
}

bool FloorBelow(PhysicsWorld& physics, const Vec3& point) {
    RaycastHit hit;
    return physics.Raycast(point + Vec3{0, 1.0f, 0}, Vec3::Down(), kProbeDepth, hit);
}

template <class T>
bool Shown(T* component) {
    return component && component->Object().ActiveInHierarchy() && component->IsEnabled();
}

// Bots still on the course.
std::vector<Vec3> CrowdPositions() {
    std::vector<Vec3> crowd;
    if (EnemyManager* enemies = EnemyManager::Existing())
        for (const auto& ref : enemies->enemyList)
            if (EnemyObject* bot = ref.Get(); bot && !bot->isEliminated && bot->Object().ActiveInHierarchy())
                crowd.push_back(bot->GetTransform().Position());
    return crowd;
}

int CrowdNear(const std::vector<Vec3>& crowd, const Vec3& point, float radius) {
    int count = 0;
    for (const Vec3& bot : crowd) count += FlatDistance(bot, point) < radius;
    return count;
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

bool Standing(HexagonObject& hex, Tweens& tweens) {
    if (!hex.Object().ActiveInHierarchy() || tweens.IsTweening(hex.Object())) return false;
    MeshRenderer* renderer = hex.Renderer();
    Collider* collider = hex.collider ? hex.collider.Get() : hex.Object().GetComponent<Collider>();
    return renderer && renderer->IsEnabled() && collider && collider->IsEnabled();
}
}  // namespace

Autopilot::Autopilot(uint64_t seed) : random(seed ^ 0x9e3779b97f4a7c15ull) {}

float Autopilot::Draw(float low, float high) {
    return random.Range(low, high);
}

void Autopilot::LearnCourse(Engine& engine, StageObject& stage) {
    course = &stage;
    SceneObject& root = stage.Object();
    Transform* axis = root.transform.Find("CamyTest");
    courseForward = axis ? Flat(axis->Forward()).Normalized() : Vec3::Forward();
    if (courseForward.Length() < 0.5f) courseForward = Vec3::Forward();

    waypoints.clear();
    for (CheckpointObject* checkpoint : root.GetComponentsInChildren<CheckpointObject>())
        waypoints.push_back(checkpoint->Object().transform.Position());
    for (GoalObject* goal : root.GetComponentsInChildren<GoalObject>())
        waypoints.push_back(goal->Object().transform.Position());
    std::stable_sort(waypoints.begin(), waypoints.end(), [this](const Vec3& a, const Vec3& b) {
        return Dot(a, courseForward) < Dot(b, courseForward);
    });
    CheckpointObject* first = stage.firstCheckpointObject.Get();
    arenaCentre = first ? first->Object().transform.Position() : root.transform.Position();

    // What kind of game this is, from what lies on the course.
    coins = root.GetComponentInChildren<CoinRandom>();
    daisy = root.GetComponentInChildren<DaisyObject>();
    matchFloor = root.GetComponentInChildren<MatchLevelObject>();
    pathTiles.clear();
    for (TipToeObject* tile : root.GetComponentsInChildren<TipToeObject>()) pathTiles.emplace_back(tile);
    hexagons.clear();
    for (HexagonObject* hex : root.GetComponentsInChildren<HexagonObject>()) hexagons.emplace_back(hex);
    hammers.clear();
    for (HammerObject* hammer : root.GetComponentsInChildren<HammerObject>()) hammers.emplace_back(hammer);
    if (coins)
        plan = Plan::Coins;
    else if (daisy)
        plan = Plan::Daisy;
    else if (!pathTiles.empty())
        plan = Plan::HiddenPath;
    else if (matchFloor)
        plan = Plan::MatchFloor;
    else if (!hexagons.empty())
        plan = Plan::HexFloor;
    else if (stage.isElimination)
        plan = Plan::Arena;
    else
        plan = Plan::Race;

    pathRows.clear();
    for (const auto& tile : pathTiles) {
        float along = Dot(tile->Object().transform.Position(), courseForward);
        bool known = false;
        for (float row : pathRows) known = known || std::abs(row - along) < 0.5f;
        if (!known) pathRows.push_back(along);
    }
    std::sort(pathRows.begin(), pathRows.end());

    arenaSpots.clear();
    if (plan == Plan::Arena)
        if (PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>())
            for (float x = -kArenaReach; x <= kArenaReach; x += kSpotSpacing)
                for (float z = -kArenaReach; z <= kArenaReach; z += kSpotSpacing) {
                    Vec3 point = arenaCentre + Vec3{x, 0, z};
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

    style.wobbleDegrees = Draw(0, 40);
    style.hesitationRate = Draw(0, 0.35f);
    style.push = Draw(0.75f, 1.0f);
    style.reaction = Draw(0.15f, 0.8f);
    style.memory = Draw(0.3f, 0.95f);
    style.patience = Draw(1.0f, 4.0f);
    style.barMiss = Draw(0.02f, 0.12f);
    hasSpot = false;
    nextLook = 0;
    hexTarget = nullptr;
    seenPictures.clear();
    flashing.clear();
    lastThinkTimer = 0;
    matchChoice = nullptr;
    seenSolid.clear();
    seenFalse.clear();
    pathWaitSince = -1;
    pathGuess = nullptr;
    sweeperHeadings.clear();
    barWasComing = barMissed = false;
    hesitateUntil = -1;
    nextProgressCheck = 0;
    isStuck = false;
    edgeSince = -1;
}

Vec3 Autopilot::RaceTarget(const Vec3& position) const {
    if (waypoints.empty()) return position + courseForward * 10.0f;
    float along = Dot(position, courseForward);
    for (const Vec3& point : waypoints)
        if (Dot(point, courseForward) > along + kPassedMargin) return point;
    return waypoints.back();
}

bool Autopilot::CoinTarget(const Vec3& position, Vec3& target) const {
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : coins->coinObjects)
        if (CoinObject* coin = ref.Get(); coin && coin->Object().ActiveInHierarchy()) {
            Vec3 at = coin->GetTransform().Position();
            if (float d = FlatDistance(at, position); d < best) {
                best = d;
                target = at;
            }
        }
    return best < std::numeric_limits<float>::max();
}

void Autopilot::WatchHiddenPath() {
    // A tile is known by its look: lit means it holds, gone means it does not.
    for (const auto& ref : pathTiles) {
        TipToeObject* tile = ref.Get();
        MeshRenderer* renderer = tile ? tile->meshRenderer.Get() : nullptr;
        if (!renderer) continue;
        if (!renderer->IsEnabled())
            seenFalse.insert(tile);
        else if (tile->solidMaterial && renderer->sharedMaterial == tile->solidMaterial)
            seenSolid.insert(tile);
    }
}

int Autopilot::PathRowOf(float along) const {
    if (pathRows.empty()) return -1;
    float spacing =
        pathRows.size() > 1 ? (pathRows.back() - pathRows.front()) / float(pathRows.size() - 1) : 3;
    if (along < pathRows.front() - spacing * 0.5f) return -1;
    if (along > pathRows.back() + spacing * 0.5f) return int(pathRows.size());
    int nearest = 0;
    for (int i = 1; i < int(pathRows.size()); ++i)
        if (std::abs(pathRows[i] - along) < std::abs(pathRows[nearest] - along)) nearest = i;
    return nearest;
}

bool Autopilot::HiddenPathTarget(const Vec3& position, double now, Vec3& target) {
    if (pathRows.empty()) return false;
    float along = Dot(position, courseForward);
    // Up to the path and past its last row the course is a plain race.
    if (along < pathRows.front() - 5.0f) return false;
    int row = PathRowOf(along);
    if (row >= int(pathRows.size()) - 1) return false;
    int next = row + 1;
    Vec3 side = Cross(Vec3::Up(), courseForward);
    auto lateral = [&](const TipToeObject& tile) {
        return std::abs(Dot(tile.Object().transform.Position() - position, side));
    };

    const TipToeObject* best = nullptr;
    for (const auto& ref : pathTiles)
        if (TipToeObject* tile = ref.Get();
            tile && seenSolid.count(tile) &&
            PathRowOf(Dot(tile->Object().transform.Position(), courseForward)) == next)
            if (!best || lateral(*tile) < lateral(*best)) best = tile;
    if (best) {
        pathWaitSince = -1;
        pathGuess = nullptr;
        target = best->Object().transform.Position();
        return true;
    }
    // Nobody has shown the next row: wait a little for someone to, then guess a tile not seen open.
    if (pathGuess && (seenFalse.count(pathGuess.Get()) ||
                      PathRowOf(Dot(pathGuess->Object().transform.Position(), courseForward)) != next))
        pathGuess = nullptr;
    if (!pathGuess) {
        if (pathWaitSince < 0) pathWaitSince = now;
        if (now - pathWaitSince < style.patience) {
            target = position;
            return true;
        }
        float bestScore = std::numeric_limits<float>::max();
        for (const auto& ref : pathTiles)
            if (TipToeObject* tile = ref.Get();
                tile && !seenFalse.count(tile) &&
                PathRowOf(Dot(tile->Object().transform.Position(), courseForward)) == next)
                if (float score = lateral(*tile) + Draw(0, 3.5f); score < bestScore) {
                    bestScore = score;
                    pathGuess = tile;
                }
        pathWaitSince = -1;
        if (!pathGuess) return false;
    }
    target = pathGuess->Object().transform.Position();
    return true;
}

void Autopilot::WatchMatchFloor() {
    MatchLevelObject* level = matchFloor.Get();
    if (!level) return;
    // A new cycle deals new pictures: what was seen before no longer holds.
    if (level->thinkTimer > lastThinkTimer + 0.5f) {
        seenPictures.clear();
        flashing.clear();
        matchChoice = nullptr;
    }
    lastThinkTimer = level->thinkTimer;
    for (const auto& ref : level->matchGroundObjects) {
        MatchGroundObject* tile = ref.Get();
        if (!tile) continue;
        SpriteRenderer* picture = tile->spriteRenderer.Get();
        if (!Shown(picture)) {
            flashing.erase(tile);
            continue;
        }
        // Each flash is one chance to take the picture in.
        if (flashing.insert(tile).second && Draw(0, 1) < style.memory) seenPictures[tile] = picture->sprite;
    }
}

bool Autopilot::MatchTarget(const Vec3& position, Vec3& target) {
    MatchLevelObject* level = matchFloor.Get();
    if (!level) return false;
    auto standing = [](MatchGroundObject* tile) {
        Collider* collider = tile ? tile->collider.Get() : nullptr;
        return tile && tile->Object().ActiveInHierarchy() && (!collider || collider->IsEnabled());
    };
    if (!level->hasShown) {
        // Before the boards show the target, keep to the middle of the floor, from where every tile
        // is near.
        Vec3 middle{};
        int count = 0;
        for (const auto& ref : level->matchGroundObjects)
            if (MatchGroundObject* tile = ref.Get()) {
                middle = middle + tile->GetTransform().Position();
                ++count;
            }
        if (!count) return false;
        target = middle * (1.0f / float(count));
        return true;
    }
    if (!matchChoice || !standing(matchChoice.Get())) {
        matchChoice = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& ref : level->matchGroundObjects) {
            MatchGroundObject* tile = ref.Get();
            if (!standing(tile)) continue;
            SpriteRenderer* picture = tile->spriteRenderer.Get();
            auto seen = seenPictures.find(tile);
            bool showsTarget = Shown(picture) && picture->sprite == level->currentSprite;
            bool remembered = seen != seenPictures.end() && seen->second == level->currentSprite;
            if (!showsTarget && !remembered) continue;
            if (float d = FlatDistance(tile->GetTransform().Position(), position); d < best) {
                best = d;
                matchChoice = tile;
            }
        }
    }
    if (!matchChoice) return false;
    target = matchChoice->GetTransform().Position();
    return true;
}

bool Autopilot::HexTarget(Engine& engine, const Vec3& position, Vec3& target) {
    Tweens& tweens = engine.GetTweens();
    auto onLevel = [&](HexagonObject& hex) {
        float y = hex.GetTransform().Position().y;
        return y > position.y - 2.5f && y < position.y + 0.5f;
    };
    if (HexagonObject* current = hexTarget.Get();
        current && Standing(*current, tweens) && onLevel(*current) &&
        FlatDistance(current->GetTransform().Position(), position) > 0.6f) {
        target = current->GetTransform().Position();
        return true;
    }
    hexTarget = nullptr;
    std::vector<Vec3> crowd = CrowdPositions();
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : hexagons) {
        HexagonObject* hex = ref.Get();
        if (!hex || !onLevel(*hex) || !Standing(*hex, tweens)) continue;
        Vec3 at = hex->GetTransform().Position();
        float d = FlatDistance(at, position);
        if (d < 1.2f) continue;
        // A stride or two away, out of the crowd, not far out towards the rim.
        float score = std::abs(d - 2.5f) + 1.5f * float(CrowdNear(crowd, at, 1.5f)) +
                      0.15f * FlatDistance(at, arenaCentre) + Draw(0, 0.5f);
        if (score < best) {
            best = score;
            hexTarget = hex;
        }
    }
    if (!hexTarget) return false;
    target = hexTarget->GetTransform().Position();
    return true;
}

Vec3 Autopilot::ArenaSpot(Engine& engine, const Vec3& position, double now) {
    if (hasSpot && now < nextLook) return spotTarget;
    nextLook = now + style.reaction;
    PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    SceneObject& root = course->Object();

    // What is coming: blocks along their slides, bombs (armed ones most), hammers, the crowd.
    struct Block {
        Footprint box;
        Vec3 velocity;
    };
    std::vector<Block> blocks;
    for (GateObject* gate : root.GetComponentsInChildren<GateObject>())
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
    for (BombObject* bomb : root.GetComponentsInChildren<BombObject>())
        blasts.push_back(
            {bomb->GetTransform().Position(), bomb->bombRadius * 0.7f, bomb->hasExploded ? 10.0f : 4.0f});
    for (HammerObject* hammer : root.GetComponentsInChildren<HammerObject>())
        if (hammer->GetTransform().Position().y > position.y - 1.5f)
            blasts.push_back({hammer->GetTransform().Position(), HammerObject::kRadius, 6});
    // Bars that sweep the floor: a spot within a bar's reach is one where every turn brings a jump,
    // so a player who has the choice stands out of it.
    struct Sweep {
        Vec3 pivot;
        float reach;
    };
    std::vector<Sweep> sweeps;
    for (JumpObject* sweeper : root.GetComponentsInChildren<JumpObject>()) {
        Vec3 pivot = sweeper->GetTransform().Position();
        float reach = 0;
        for (BoxCollider* box : sweeper->Object().GetComponentsInChildren<BoxCollider>())
            if (!box->isTrigger) {
                Bar bar = BarOf(*box);
                reach = std::max({reach, FlatDistance(bar.centre + bar.half, pivot) + bar.width,
                                  FlatDistance(bar.centre - bar.half, pivot) + bar.width});
            }
        if (reach > 0) sweeps.push_back({pivot, reach});
    }
    std::vector<Vec3> crowd = CrowdPositions();

    auto score = [&](const Spot& spot) {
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

    float best = std::numeric_limits<float>::max();
    Vec3 chosen = hasSpot ? spotTarget : arenaCentre;
    for (const Spot& spot : arenaSpots) {
        // Floors that give way are looked at again: a spot over a hole is no spot.
        if (physics && !FloorBelow(*physics, spot.position)) continue;
        float s = score(spot);
        // Changing one's mind needs a reason.
        if (hasSpot && FlatDistance(spot.position, spotTarget) < 0.1f) s -= 0.3f;
        if (s < best) {
            best = s;
            chosen = spot.position;
        }
    }
    spotTarget = chosen;
    hasSpot = true;
    return spotTarget;
}

bool Autopilot::BarComing(Engine& engine, const Vec3& position) {
    SceneObject& root = course->Object();
    float dt = std::max(engine.GetTime().deltaTime, 1e-3f);
    bool coming = false;
    for (JumpObject* sweeper : root.GetComponentsInChildren<JumpObject>()) {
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
        for (BoxCollider* box : sweeper->Object().GetComponentsInChildren<BoxCollider>()) {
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

bool Autopilot::WaitsFor(const Swing& swing, const Vec3& position, const Vec3& forward, float speed) {
    // Only a head that swings down along the path can be timed from the ground; one that turns
    // across it is dodged like any other obstacle.
    if (std::abs(Dot(swing.axle, forward)) > 0.3f || std::abs(swing.axle.y) > 0.3f || speed <= 0)
        return false;
    float ahead = Dot(Flat(swing.hub - position), forward);
    if (ahead < kSwingCommitted || ahead > kSwingWatch) return false;
    float crossing = (ahead + kClearBeyond) / speed;
    for (float t = 0; t <= crossing; t += kSwingStep) {
        Vec3 at = swing.hub + Quat::AngleAxis(swing.degreesPerSecond * t, swing.axle) * swing.head;
        Vec3 me = position + forward * (speed * t);
        if (std::abs(Dot(at - me, forward)) < kHeadReach && at.y - position.y < kHeadClearance) return true;
    }
    return false;
}

bool Autopilot::PendulumInTheWay(const Vec3& position, float speed) const {
    for (const auto& ref : hammers) {
        HammerObject* hammer = ref.Get();
        if (!Shown(hammer)) continue;
        // The spinning rotor the head hangs from: its z is the axle.
        WindmillObject* rotor = nullptr;
        for (Transform* t = hammer->GetTransform().Parent(); t && !rotor; t = t->Parent())
            rotor = t->Object().GetComponent<WindmillObject>();
        if (!rotor) continue;
        Swing swing{
            rotor->GetTransform().Position(), rotor->GetTransform().Forward(), {}, rotor->speedRotation};
        swing.head = hammer->GetTransform().Position() - swing.hub;
        if (WaitsFor(swing, position, courseForward, speed)) return true;
    }
    return false;
}

Vec3 Autopilot::Towards(const Vec3& position, const Vec3& target, double now, float arrivedRadius) {
    Vec3 offset = Flat(target - position);
    if (offset.Length() < std::max(arrivedRadius, 0.05f)) return {};
    if (now >= nextWobble) {
        wobble = Draw(-style.wobbleDegrees, style.wobbleDegrees);
        nextWobble = now + Draw(0.3f, 1.0f);
    }
    // Close to a spot it means to stand on, a player aims with care.
    float care = arrivedRadius > 0 ? std::clamp(offset.Length() / 3.0f, 0.2f, 1.0f) : 1.0f;
    return Rotated(offset.Normalized(), wobble * care) * style.push;
}

Vec3 Autopilot::Heading(Engine& engine, const Vec3& position, double now) {
    if (now < hesitateUntil) return {};
    Vec3 target;
    switch (plan) {
        case Plan::Race:
            if (PendulumInTheWay(position, kRunSpeed * style.push)) return {};
            return Towards(position, RaceTarget(position), now, 0);
        case Plan::Coins:
            if (!CoinTarget(position, target)) target = arenaCentre;
            return Towards(position, target, now, 0);
        case Plan::Daisy:
            return Towards(position, daisy ? daisy->GetTransform().Position() : RaceTarget(position), now, 0);
        case Plan::HiddenPath:
            if (HiddenPathTarget(position, now, target)) return Towards(position, target, now, 0.4f);
            return Towards(position, RaceTarget(position), now, 0);
        case Plan::MatchFloor:
            if (MatchTarget(position, target))
                return Towards(position, target, now, matchChoice ? 0.45f : 1.5f);
            return {};
        case Plan::HexFloor:
            if (HexTarget(engine, position, target)) return Towards(position, target, now, 0.3f);
            return {};
        case Plan::Arena:
            return Towards(position, ArenaSpot(engine, position, now), now, 0.6f);
    }
    return {};
}

bool Autopilot::AtEdge(Engine& engine, const Vec3& position, Vec3& heading, double now) {
    PhysicsWorld* physics = engine.GetSystem<PhysicsWorld>();
    if (!physics || heading.Length() < 0.1f) return false;
    Vec3 ahead = heading.Normalized();
    if (FloorBelow(*physics, position + ahead * kProbeAhead)) {
        edgeSince = -1;
        return false;
    }
    // The floor ends just ahead: jump when there is floor within reach. A racer waits for a platform
    // to come and jumps anyway when none does; in an arena there is nothing beyond the edge.
    if (FloorBelow(*physics, position + ahead * kJumpReach)) return true;
    if (edgeSince < 0) edgeSince = now;
    if (plan == Plan::Race && now - edgeSince >= kEdgePatience) return true;
    // On a floor that vanishes behind it, standing still is falling: it keeps going for its tile.
    if (plan == Plan::HexFloor) return false;
    heading = {};
    return false;
}

void Autopilot::Press(Button* jump, double now) {
    if (!jump) return;
    jump->Click();
    lastJump = now;
    isStuck = false;
    edgeSince = -1;
    ++jumps;
}

void Autopilot::Release(Joystick* stick) {
    if (!isSteering) return;
    if (stick) stick->SetInput(0, 0);
    isSteering = false;
}

void Autopilot::Steer(Engine& engine) {
    StageManager* stages = StageManager::Existing();
    ControlPanel* controls = ControlPanel::Existing();
    PlayerManager* player = PlayerManager::Existing();
    Joystick* stick = controls ? controls->movementJoystick.Get() : nullptr;
    SceneObject* avatar = player ? player->characterObject.Get() : nullptr;
    StageObject* stage = stages ? stages->currentStageObject.Get() : nullptr;
    // A player looks at a course from the moment it shows: the match floor flashes before the
    // count-down ends.
    if (stage && !stage->Object().ActiveInHierarchy()) stage = nullptr;
    if (stage && course.Get() != stage) LearnCourse(engine, *stage);
    if (stage) {
        if (plan == Plan::MatchFloor) WatchMatchFloor();
        if (plan == Plan::HiddenPath) WatchHiddenPath();
    }
    if (!stages || !stages->hasStarted || !controls || !controls->IsActive() || !stick || !avatar ||
        !avatar->ActiveInHierarchy() || !stage) {
        Release(stick);
        return;
    }

    double now = engine.GetTime().time;
    float dt = engine.GetTime().deltaTime;
    Vec3 position = avatar->transform.Position();
    if (style.hesitationRate > 0 && now >= hesitateUntil && Draw(0, 1) < style.hesitationRate * dt)
        hesitateUntil = now + Draw(0.3f, 1.2f);
    Vec3 heading = Heading(engine, position, now);
    auto* controller = avatar->GetComponent<SimpleCharacterController>();
    bool isGrounded = controller && now < controller->nextUngroundedTime;
    bool wantsJump = isGrounded && AtEdge(engine, position, heading, now);
    if (plan == Plan::Arena) {
        // Each pass of a bar is one chance to mistime the jump.
        bool coming = BarComing(engine, position);
        if (coming && !barWasComing) barMissed = Draw(0, 1) < style.barMiss;
        barWasComing = coming;
        if (coming && isGrounded && !barMissed) wantsJump = true;
    }

    if (now >= nextProgressCheck) {
        isStuck = heading.Length() > 0.1f && nextProgressCheck > 0 &&
                  Flat(position - lastCheckedPosition).Length() < kMinHeadway;
        lastCheckedPosition = position;
        nextProgressCheck = now + kProgressInterval;
    }
    wantsJump = wantsJump || (isGrounded && isStuck);

    // The controller turns the joystick into a direction relative to its camera's forward on the
    // floor plane; the inverse of that turns the wanted heading back into the two stick values.
    SceneObject* camera = controller ? controller->cameraTransform.Get() : nullptr;
    Vec3 up = avatar->transform.Up();
    Vec3 forward = camera ? ProjectOnPlane(camera->transform.Forward(), up).Normalized() : Vec3::Forward();
    if (forward.Length() < 0.5f) forward = Vec3::Forward();
    Vec3 right = Cross(up, forward);
    stick->SetInput(Dot(heading, right), Dot(heading, forward));
    isSteering = true;

    if (wantsJump && now - lastJump >= kJumpCooldown) {
        Button* jump = nullptr;
        for (Button* button : controls->Object().GetComponentsInChildren<Button>(true))
            if (button->Object().name == "JumpButton") jump = button;
        Press(jump, now);
    }
}

}  // namespace scramble
