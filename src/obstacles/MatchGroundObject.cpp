/*
 * Switches one tile between standing, flashing its image and dropped. MatchLevelObject drives it:
 * AssignMatch for a new cycle, then Showing and ResetMatch in turn, then InMatch, whose result
 * lasts until the next cycle's ResetMatch. The image shows only while both the sprite renderer and
 * its object are on.
 */
#include "obstacles/MatchGroundObject.h"

#include "platform/nav/NavSourceMarker.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void MatchGroundObject::Awake() {
    if (!meshRenderer) meshRenderer = Object().GetComponent<MeshRenderer>();
    if (!collider) collider = Object().GetComponent<Collider>();
}

void MatchGroundObject::AssignMatch(const SpriteRef& image, bool match) {
    isMatch = match;
    if (SpriteRenderer* sprite = spriteRenderer.Get()) {
        sprite->sprite = image;
        sprite->SetEnabled(false);
    }
}

void MatchGroundObject::Showing() {
    if (SpriteRenderer* sprite = spriteRenderer.Get()) {
        sprite->Object().SetActive(true);
        sprite->SetEnabled(true);
    }
}

// Leaves isMatch and the sprite's image alone, because the floor calls this after each flash and
// InMatch still needs the cycle's assignment.
void MatchGroundObject::ResetMatch() {
    if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->Object().SetActive(false);
    if (NavSourceMarker* walkable = marker.Get()) walkable->Object().SetActive(true);
    if (SpriteRenderer* sprite = spriteRenderer.Get()) sprite->SetEnabled(false);
    if (MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(true);
    if (Collider* c = collider.Get()) c->SetEnabled(true);
}

void MatchGroundObject::InMatch() {
    if (isMatch) {
        // The last flash ended in ResetMatch, which hid the image, so a matching tile has to show
        // it again here.
        Showing();
        return;
    }
    if (MeshRenderer* renderer = meshRenderer.Get()) renderer->SetEnabled(false);
    if (Collider* c = collider.Get()) c->SetEnabled(false);
    if (NavSourceMarker* walkable = marker.Get()) walkable->Object().SetActive(false);
}

void MatchGroundObject::Register(ComponentRegistry& r) {
    r.Register<MatchGroundObject>("MatchGroundObject")
        .Field("meshRenderer", &MatchGroundObject::meshRenderer)
        .Field("collider", &MatchGroundObject::collider)
        .Field("spriteRenderer", &MatchGroundObject::spriteRenderer)
        .Field("marker", &MatchGroundObject::marker);
}

}  // namespace scramble
