#pragma once
// What the hidden-path tiles and the disappearing platforms share: a floor piece that opens under its
// riders for a while (renderer and collider off, then on again by a delayed call bound to the piece,
// so it goes with the stage) and keeps the list of who stands on it, taking the unknown look a while
// after the last rider has left. `Tile` is a component with public `meshRenderer`, `collider`,
// `unknownMaterial` and `enterObject`.
#include <algorithm>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace scramble {

struct GivingTile {
    /// Switches the piece's renderer and collider off (open) or on.
    template <class Tile>
    static void SetOpen(Tile& tile, bool open) {
        if (MeshRenderer* renderer = tile.meshRenderer.Get()) renderer->SetEnabled(!open);
        if (Collider* c = tile.collider.Get()) c->SetEnabled(!open);
    }

    /// Opens the piece now and closes it `seconds` later.
    template <class Tile>
    static void OpenFor(Tile& tile, float seconds) {
        SetOpen(tile, true);
        Ref<Tile> self(&tile);
        tile.GetEngine().GetTweens().DelayedCall(
            seconds,
            [self] {
                if (self) SetOpen(*self, false);
            },
            &tile.Object());
    }

    /// `body` has left the piece; once nobody is left (bodies destroyed while in contact count as
    /// gone), the piece takes its unknown look `hideSeconds` later.
    template <class Tile>
    static void LetGo(Tile& tile, SceneObject* body, float hideSeconds) {
        auto& riders = tile.enterObject;
        auto it =
            std::find_if(riders.begin(), riders.end(), [&](const Ref<SceneObject>& o) { return o == body; });
        if (it != riders.end()) riders.erase(it);
        std::erase_if(riders, [](const Ref<SceneObject>& o) { return !o; });
        if (!riders.empty()) return;
        Ref<Tile> self(&tile);
        tile.GetEngine().GetTweens().DelayedCall(
            hideSeconds,
            [self] {
                if (!self) return;
                if (MeshRenderer* renderer = self->meshRenderer.Get())
                    renderer->sharedMaterial = self->unknownMaterial;
            },
            &tile.Object());
    }
};

}  // namespace scramble
