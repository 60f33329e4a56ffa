#include "obstacles/TipToeObject.h"

#include <algorithm>

#include "obstacles/Contestants.h"
#include "obstacles/GivingTile.h"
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
    if (isSolid) {
        // A contestant back within two seconds keeps the tile lit: drop the pending return to the
        // hidden look.
        GetEngine().GetTweens().Cancel(Object());
        if (auto* add = Object().GetScene().FindObjectOfType<TipToeAdd>()) add->AddTipToe(*this);
        if (MeshRenderer* renderer = meshRenderer.Get()) renderer->sharedMaterial = solidMaterial;
        return;
    }
    // Each contact schedules its own return; bound to the tile so that it goes with the stage.
    GivingTile::OpenFor(*this, kOpenSeconds);
}

void TipToeObject::OnCollisionExit(const Collision& collision) {
    GivingTile::LetGo(*this, &collision.BodyObject(), kHideSeconds);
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
