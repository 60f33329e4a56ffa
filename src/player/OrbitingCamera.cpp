#include "player/OrbitingCamera.h"

#include "platform/scene/FieldRules.h"

#include <algorithm>

#include "flow/panels/ControlPanel.h"
#include "platform/scene/Engine.h"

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
    yRot += horizontal * sensitivity * deltaTime;
    xRot = std::clamp(xRot - vertical * sensitivity * deltaTime, 0.0f, 75.0f);
    SceneObject* t = target.Get();
    if (!t) return;
    Transform& self = GetTransform();
    Quat base = self.Parent() ? self.Parent()->Rotation() : Quat::FromToRotation(Vec3::Up(), t->transform.Up());
    // The orbit turns first, the base after it.
    Quat rotation = base * Quat::Euler(xRot, yRot, 0);
    Vec3 position = t->transform.Position() + rotation * Vec3(0, 0, -distance);
    self.SetPositionAndRotation(position, rotation);
}

void OrbitingCamera::ResetCamera() {
    GetTransform().SetPosition(defPosition);
    GetTransform().SetEulerAngles(defEuler);
}

void OrbitingCamera::Register(ComponentRegistry& registry) {
    registry.Register<OrbitingCamera>("OrbitingCamera")
        .Field("target", &OrbitingCamera::target)
        .Field("distance", &OrbitingCamera::distance, Rules::Positive())
        .Field("sensitivity", &OrbitingCamera::sensitivity)
        .Field("yRot", &OrbitingCamera::yRot)
        .Field("xRot", &OrbitingCamera::xRot);
}

}  // namespace scramble
