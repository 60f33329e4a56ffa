#include "player/OrbitingCamera.h"

#include "platform/scene/FieldRules.h"

#include <algorithm>
#include <cmath>

#include "flow/panels/ControlPanel.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "player/CameraSight.h"

namespace scramble {

void OrbitingCamera::Awake() {
    defPosition = GetTransform().Position();
    defEuler = GetTransform().EulerAngles();
}

void OrbitingCamera::LateUpdate() {
    float horizontal = 0, vertical = 0;
    if (ControlPanel* panel = ControlPanel::Instance())
        if (Joystick* look = panel->lookJoyStick.Get()) {
            horizontal = look->Horizontal();
            vertical = look->Vertical();
        }
    Orbit(horizontal, vertical, GetEngine().GetTime().deltaTime);
}

void OrbitingCamera::Orbit(float horizontal, float vertical, float deltaTime) {
    if (invertHorizontal) horizontal = -horizontal;
    if (invertVertical) vertical = -vertical;
    yRot += horizontal * sensitivity * deltaTime;
    xRot = std::clamp(xRot - vertical * sensitivity * deltaTime, 0.0f, 75.0f);
    SceneObject* t = target.Get();
    if (!t) return;
    Transform& self = GetTransform();
    Quat base =
        self.Parent() ? self.Parent()->Rotation() : Quat::FromToRotation(Vec3::Up(), t->transform.Up());
    // The orbit turns first, the base after it.
    Quat rotation = base * Quat::Euler(xRot, yRot, 0);
    Vec3 position = t->transform.Position() + rotation * Vec3(0, 0, -distance);
    self.SetPositionAndRotation(Collide(t->transform.Position(), t->transform.Up(), position, deltaTime),
                                rotation);
}

namespace {
// How the lens climbs out over a block that buries the avatar: in steps of a lens's width, up to a
// little more than the tallest block of the courses.
constexpr float kRiseStep = 0.5f, kMostRise = 4.0f;
}  // namespace

bool OrbitingCamera::IsBlocked(PhysicsWorld& world, const Vec3& point) {
    return CameraSight::InCourseGeometry(world, point, collisionRadius);
}

Vec3 OrbitingCamera::Collide(const Vec3& feet, const Vec3& up, const Vec3& wanted, float deltaTime) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return wanted;
    // The sweep starts at the head, or at the chest while a slab or a hammer presses on the head.
    // With the avatar buried to the chest (squeezed between a block and a wall) there is no way out
    // from it: the lens stays where it was, or takes the orbit point, as long as that is clear, and
    // otherwise rises straight up over what buries the avatar, rather than follow it in.
    Vec3 head = feet + up * headHeight;
    if (IsBlocked(*world, head)) {
        Vec3 chest = feet + up * (0.5f * headHeight);
        if (IsBlocked(*world, chest)) {
            Vec3 held = head;
            if (viewDistance >= 0 && !IsBlocked(*world, GetTransform().Position()))
                held = GetTransform().Position();
            else if (!IsBlocked(*world, wanted))
                held = wanted;
            else
                for (float rise = kRiseStep; rise <= kMostRise && IsBlocked(*world, held); rise += kRiseStep)
                    held = head + up * rise;
            viewDistance = (held - head).Length();
            return held;
        }
        head = chest;
    }
    Vec3 line = wanted - head;
    float full = line.Length();
    if (full < 1e-4f) return wanted;
    Vec3 dir = line / full;
    float allowed = full;
    RaycastHit hit;
    if (world->SphereCast(head, collisionRadius, dir, full, hit)) allowed = hit.distance;
    // The rounded edge of a rotor arm sliding along the line of sight opens and closes the way by
    // millimetres from frame to frame; the lens waits for more than that before it goes out, or it
    // would tremble in and out with the arm.
    constexpr float kSlack = 0.02f;
    if (viewDistance < 0 || allowed <= viewDistance) {
        viewDistance = allowed;
    } else if (allowed < full && allowed - viewDistance < kSlack) {
        // stays where it is
    } else {
        // Exponential ease: 95% of the way (e^-3) in easeOutTime, the last hundredth taken at once.
        float k = easeOutTime > 0 ? 1 - std::exp(-3 * deltaTime / easeOutTime) : 1;
        viewDistance += (allowed - viewDistance) * k;
        if (allowed - viewDistance < 0.01f) viewDistance = allowed;
    }
    return viewDistance >= full ? wanted : head + dir * viewDistance;
}

void OrbitingCamera::FadeContestants() {
    fading.clear();
    SceneObject* t = target.Get();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (t && world) {
        Vec3 lens = GetTransform().Position();
        Vec3 head = t->transform.Position() + t->transform.Up() * headHeight;
        // Spheres strung along the line of sight, a radius apart, from the lens to the head.
        float length = (head - lens).Length();
        int steps = std::max(1, int(std::ceil(length / std::max(fadeRadius, 0.1f))));
        for (int i = 0; i <= steps; ++i) {
            world->OverlapSphere(lens + (head - lens) * (float(i) / float(steps)), fadeRadius, found);
            for (Collider* c : found) {
                Rigidbody* body = c->AttachedRigidbody();
                if (!body || !body->Driver()) continue;
                SceneObject& who = body->Object();
                if (&who == t || t->transform.IsChildOf(who.transform) ||
                    who.transform.IsChildOf(t->transform))
                    continue;
                renderers.clear();
                who.GetComponentsInChildren<MeshRenderer>(renderers);
                for (MeshRenderer* r : renderers)
                    if (std::find(fading.begin(), fading.end(), r) == fading.end()) fading.emplace_back(r);
            }
        }
    }
    for (const Ref<MeshRenderer>& r : faded)
        if (MeshRenderer* m = r.Get(); m && std::find(fading.begin(), fading.end(), r) == fading.end())
            m->fade = 1;
    for (const Ref<MeshRenderer>& r : fading)
        if (MeshRenderer* m = r.Get()) m->fade = fadeOpacity;
    std::swap(faded, fading);
}

void OrbitingCamera::Unfade() {
    for (const Ref<MeshRenderer>& r : faded)
        if (MeshRenderer* m = r.Get()) m->fade = 1;
    faded.clear();
}

void OrbitingCamera::ResetCamera() {
    // The next stage starts with its lens where the orbit puts it, and everyone shown in full.
    viewDistance = -1;
    Unfade();
    GetTransform().SetPosition(defPosition);
    GetTransform().SetEulerAngles(defEuler);
}

void OrbitingCamera::Register(ComponentRegistry& registry) {
    registry.Register<OrbitingCamera>("OrbitingCamera")
        .Field("target", &OrbitingCamera::target)
        .Field("distance", &OrbitingCamera::distance, Rules::Positive())
        .Field("sensitivity", &OrbitingCamera::sensitivity)
        .Field("headHeight", &OrbitingCamera::headHeight)
        .Field("collisionRadius", &OrbitingCamera::collisionRadius, Rules::Positive())
        .Field("easeOutTime", &OrbitingCamera::easeOutTime)
        .Field("fadeRadius", &OrbitingCamera::fadeRadius, Rules::Positive())
        .Field("fadeOpacity", &OrbitingCamera::fadeOpacity)
        .Field("yRot", &OrbitingCamera::yRot)
        .Field("xRot", &OrbitingCamera::xRot);
}

}  // namespace scramble
