/*
 * Counts down by frame time and, on expiry, draws the next wait and toggles the bridge. isOpen is
 * the state being turned to: it flips before the tweens start, while the halves are still moving.
 */
#include "obstacles/BridgeObject.h"

#include "platform/scene/FieldRules.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace scramble {

void BridgeObject::Update() {
    timer -= GetEngine().GetTime().deltaTime;
    if (timer > 0) return;
    // The shortest wait of 4 seconds outlasts the half-second turn, so one turn ends before the
    // next begins.
    timer = GetEngine().GetRandom().Range(4.0f, 6.0f);
    MoveBridge();
}

void BridgeObject::MoveBridge() {
    isOpen = !isOpen;
    Tweens& tweens = GetEngine().GetTweens();
    // The halves turn in opposite directions, so that both lift away from the gap between them.
    if (bridges.size() > 0 && bridges[0])
        tweens.RotateLocalX(*bridges[0], isOpen ? -kOpenAngle : 0, kTurnSeconds);
    // Each half is checked by itself, so a lone half still turns.
    if (bridges.size() > 1 && bridges[1])
        tweens.RotateLocalX(*bridges[1], isOpen ? kOpenAngle : 0, kTurnSeconds);
}

void BridgeObject::Register(ComponentRegistry& r) {
    r.Register<BridgeObject>("BridgeObject")
        .Field("bridges", &BridgeObject::bridges)
        .Field("timer", &BridgeObject::timer, Rules::Positive());
}

}  // namespace scramble
