#pragma once
// One tile of the match-image floor. It bears a hidden image; at the drop a tile that does not bear
// the target image vanishes from sight, from physics and from the bots' navigation mesh.
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

class Collider;
class MeshRenderer;
class NavSourceMarker;
class SpriteRenderer;

class MatchGroundObject : public Component {
public:
    // Authored.
    /// The tile's renderer, drawn while the tile stands. Defaults to the one on the tile's object.
    Ref<MeshRenderer> meshRenderer;
    /// The tile's collider, enabled while the tile stands. Defaults to the one on the tile's object.
    Ref<Collider> collider;
    /// Shows the tile's image; its object is switched on and off as a whole, so it must not be the
    /// tile's own object.
    Ref<SpriteRenderer> spriteRenderer;
    /// The walkable copy the bots' navigation mesh is built from; its object is active while the tile
    /// stands, so it must not be the tile's own object either.
    Ref<NavSourceMarker> marker;

    // Live state.
    /// The tile bears the target image in this cycle.
    bool isMatch = false;

    void Awake() override;

    /// Gives the tile its image for this cycle, hidden.
    void AssignMatch(const SpriteRef& image, bool match);
    /// Shows the tile's image.
    void Showing();
    /// The tile stands, with its image hidden.
    void ResetMatch();
    /// The drop: a matching tile shows its image, any other tile vanishes.
    void InMatch();

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
