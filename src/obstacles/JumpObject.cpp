/*
 * Spins its object about the vertical axis once the stage has started; each frame turns first and
 * then raises the speed.
 */
#include "obstacles/JumpObject.h"

#include "obstacles/Contestants.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void JumpObject::Update() {
    if (!Contestants::HasStarted()) return;
    Transform& t = GetTransform();
    float y = t.EulerAngles().y;
    // Pitch and roll are forced to zero, so a tilt authored on this object does not survive the
    // first running frame.
    t.SetEulerAngles({0, y + speedRotate * GetEngine().GetTime().deltaTime, 0});
    if (isIncrease && increaseSpeed > 0) speedRotate += increaseSpeed;
}

void JumpObject::Register(ComponentRegistry& r) {
    r.Register<JumpObject>("JumpObject")
        .Field("speedRotate", &JumpObject::speedRotate)
        .Field("increaseSpeed", &JumpObject::increaseSpeed)
        .Field("isIncrease", &JumpObject::isIncrease);
}

}  // namespace scramble
