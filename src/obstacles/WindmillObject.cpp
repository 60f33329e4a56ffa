#include "obstacles/WindmillObject.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void WindmillObject::Update() {
    // Euler angles apply z first, so adding to the z angle is a turn about the object's own z axis;
    // composing the quaternion avoids reading the angles back through their [0, 360) wrap.
    float degrees = speedRotation * GetEngine().GetTime().deltaTime;
    Transform& t = GetTransform();
    t.SetRotation((t.Rotation() * Quat::AngleAxis(degrees, Vec3::Forward())).Normalized());
}

void WindmillObject::Register(ComponentRegistry& r) {
    r.Register<WindmillObject>("WindmillObject").Field("speedRotation", &WindmillObject::speedRotation);
}

}  // namespace scramble
