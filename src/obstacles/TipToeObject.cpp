#include "obstacles/TipToeObject.h"

#include <algorithm>

#include "obstacles/Contestants.h"
#include "obstacles/TipToeAdd.h"
#include "platform/mesh/MeshHolder.h"
#include "platform/nav/NavSourceMarker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace scramble {

namespace {
constexpr float kOpenSeconds = 3;
constexpr float kHideSeconds = 2;
}  // namespace

void TipToeObject::Start() {
    if (!collider) collider = Object().GetComponent<Collider>();
    if (!meshRenderer) meshRenderer = Object().GetComponent<MeshRenderer>();
    if (isSolid) MakeWalkableCopy();
}

void TipToeObject::MakeWalkableCopy() {
    // False tiles get no copy, so that no agent's path ever leads over one.
    SceneObject& copy = Object().GetScene().CreateObject(kWalkableName);
    copy.transform.SetParent(&GetTransform(), true);
    auto& holder = copy.AddComponent<MeshHolder>();
    if (auto* own = Object().GetComponent<MeshHolder>()) holder.mesh = own->mesh;
    marker = &copy.AddComponent<NavSourceMarker>();
    // A little above the tile and a little wider, so that the bots' surface covers the tile's edges.
    copy.transform.SetLocalPosition({0, 0.05f, 0});
    copy.transform.SetLocalScale({1.1f, 1, 1.1f});
}

void TipToeObject::OnCollisionEnter(const Collision& collision) {
    SceneObject& body = collision.BodyObject();
    if (!Contestants::IsContestant(body)) return;
    enterObject.emplace_back(&body);
    Tweens& tweens = GetEngine().GetTweens();
    if (isSolid) {
        // A contestant back within two seconds keeps the tile lit: drop the pending return to the
        // hidden look.
        tweens.Cancel(Object());
        if (auto* add = Object().GetScene().FindObjectOfType<TipToeAdd>()) add->AddTipToe(*this);
        if (MeshRenderer* renderer = meshRenderer.Get()) renderer->sharedMaterial = solidMaterial;
        return;
    }
    // Each contact schedules its own return; bound to the tile so that it goes with the stage.
    SetOpen(true);
    Ref<TipToeObject> self(this);
    tweens.DelayedCall(
        kOpenSeconds,
        [self] {
            if (self) self->SetOpen(false);
        },
        &Object());
}

void TipToeObject::SetOpen(bool open) {
    if (MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(!open);
    if (Collider* c = collider.Get()) c->SetEnabled(!open);
}

void TipToeObject::OnCollisionExit(const Collision& collision) {
    SceneObject* body = &collision.BodyObject();
    auto it = std::find_if(enterObject.begin(), enterObject.end(),
                           [&](const Ref<SceneObject>& o) { return o == body; });
    if (it != enterObject.end()) enterObject.erase(it);
    // Bodies destroyed while in contact leave entries that read as absent; they count as gone.
    std::erase_if(enterObject, [](const Ref<SceneObject>& o) { return !o; });
    if (!enterObject.empty()) return;
    Ref<TipToeObject> self(this);
    GetEngine().GetTweens().DelayedCall(
        kHideSeconds,
        [self] {
            if (!self) return;
            if (MeshRenderer* renderer = self->meshRenderer.Get())
                renderer->sharedMaterial = self->unknownMaterial;
        },
        &Object());
}

void TipToeObject::Register(ComponentRegistry& r) {
    r.Register<TipToeObject>("TipToeObject")
        .Field("isSolid", &TipToeObject::isSolid)
        .Field("unknownMaterial", &TipToeObject::unknownMaterial)
        .Field("solidMaterial", &TipToeObject::solidMaterial)
        .Field("collider", &TipToeObject::collider)
        .Field("meshRenderer", &TipToeObject::meshRenderer)
        .Field("nearGoal", &TipToeObject::nearGoal);
}

}  // namespace scramble
