/*
 * Makes a floor cell sink and vanish after a touch. OnCollisionEnter starts a move and a delayed
 * call on the same object, and that pending pair serves as the busy flag; the delayed call then
 * switches off the renderer and collider while the object itself stays.
 */
#include "obstacles/HexagonObject.h"

#include "obstacles/Contestants.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace scramble {

namespace {
constexpr float kSinkDepth = 0.3f;
constexpr float kSinkSeconds = 0.15f;
constexpr float kVanishSeconds = 0.8f;
}  // namespace

MeshRenderer* HexagonObject::Renderer() {
    // Looked up on first use, so HexagonGroupObject::Start can call this without any setup here;
    // the result may be null, which the callers check.
    if (!meshRenderer) meshRenderer = Object().GetComponent<MeshRenderer>();
    return meshRenderer.Get();
}

Collider* HexagonObject::OwnCollider() {
    if (!collider) collider = Object().GetComponent<Collider>();
    return collider.Get();
}

void HexagonObject::OnCollisionEnter(const Collision& collision) {
    if (!Contestants::IsContestant(collision.BodyObject()) || !Contestants::HasStarted()) return;
    Tweens& tweens = GetEngine().GetTweens();
    // The sink and the vanishing are both bound to the hexagon: while either is pending, further
    // touches find it busy and change nothing.
    if (tweens.IsTweening(Object())) return;
    // Both times count from the touch: a cell at height 2 reaches 1.7 after 0.15 s and vanishes at
    // 0.8 s, about 0.65 s after it came to rest.
    tweens.MoveY(Object(), GetTransform().Position().y - kSinkDepth, kSinkSeconds);
    Ref<HexagonObject> self(this);
    tweens.DelayedCall(
        kVanishSeconds,
        [self] {
            if (!self) return;
            if (MeshRenderer* renderer = self->Renderer()) renderer->SetEnabled(false);
            if (Collider* c = self->OwnCollider()) c->SetEnabled(false);
        },
        &Object());
}

void HexagonObject::Register(ComponentRegistry& r) {
    r.Register<HexagonObject>("HexagonObject")
        .Field("meshRenderer", &HexagonObject::meshRenderer)
        .Field("collider", &HexagonObject::collider);
}

}  // namespace scramble
