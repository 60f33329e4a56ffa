/*
 * Moves another object up and down on its local y axis: Start picks a height and a direction, and
 * Update steps the height by addition and turns at the limits.
 */
#include "obstacles/GateObject.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "shell/Technical.h"

namespace scramble {

void GateObject::Start() {
    SceneObject* gate = gateTransform.Get();
    if (!gate) return;
    gate->transform.SetLocalPosition({0, GetEngine().GetRandom().Range(-kLimit, kLimit), 0});
    if (!randomColors.empty())
        if (auto* renderer = gate->GetComponentInChildren<MeshRenderer>(true))
            renderer->sharedMaterial = Technical::RandomIndex(randomColors);
    addition = speed;
}

void GateObject::Update() {
    SceneObject* gate = gateTransform.Get();
    if (!gate) return;
    // The direction is set from the limit passed, not flipped, so an overshoot cannot make the
    // gate jitter: at speed 4 and 0.02 s frames, 12.96 goes to 13.04, then back to 12.96.
    float height = gate->transform.LocalPosition().y;
    if (height <= -kLimit)
        addition = speed;
    else if (height >= kLimit)
        addition = -speed;
    gate->transform.SetLocalPosition({0, height + addition * GetEngine().GetTime().deltaTime, 0});
}

void GateObject::Register(ComponentRegistry& r) {
    r.Register<GateObject>("GateObject")
        .Field("speed", &GateObject::speed)
        .Field("gateTransform", &GateObject::gateTransform)
        .Field("randomColors", &GateObject::randomColors);
}

}  // namespace scramble
