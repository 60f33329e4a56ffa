/*
 * Opens a floor piece under contestants by chance and keeps the list of who touches it. A contact
 * adds its body to enterObject and may call GivingTile::OpenFor; the end of a contact goes through
 * GivingTile::LetGo, which removes one entry and schedules the unknown look once the list is
 * empty.
 */
#include "obstacles/DisappearPlatformObject.h"

#include <algorithm>

#include "obstacles/Contestants.h"
#include "obstacles/GivingTile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace scramble {

namespace {
constexpr int kHoldChance = 40;  // at most 40 of 0..100: 41 chances in 101
constexpr float kOpenSeconds = 3;
constexpr float kHideSeconds = 2;
}  // namespace

void DisappearPlatformObject::Start() {
    if (!collider) collider = Object().GetComponent<Collider>();
    if (!meshRenderer) meshRenderer = Object().GetComponent<MeshRenderer>();
}

void DisappearPlatformObject::OnCollisionEnter(const Collision& collision) {
    SceneObject& body = collision.BodyObject();
    if (!Contestants::IsContestant(body)) return;
    // Recorded before the draw, so a body on a platform that holds is still counted until it
    // leaves; a second contact of the same body adds a second entry.
    enterObject.emplace_back(&body);
    // Every contact draws again, also while others stand on the platform.
    if (GetEngine().GetRandom().Range(0, 101) <= kHoldChance) return;
    GivingTile::OpenFor(*this, kOpenSeconds);
}

void DisappearPlatformObject::OnCollisionExit(const Collision& collision) {
    GivingTile::LetGo(*this, &collision.BodyObject(), kHideSeconds);
}

void DisappearPlatformObject::Register(ComponentRegistry& r) {
    r.Register<DisappearPlatformObject>("DisappearPlatformObject")
        .Field("unknownMaterial", &DisappearPlatformObject::unknownMaterial)
        .Field("solidMaterial", &DisappearPlatformObject::solidMaterial)
        .Field("collider", &DisappearPlatformObject::collider)
        .Field("meshRenderer", &DisappearPlatformObject::meshRenderer);
}

}  // namespace scramble
