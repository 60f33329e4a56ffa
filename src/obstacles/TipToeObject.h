#pragma once
// One tile of the hidden path. Every tile looks the same until someone steps on
// it: a solid tile lights up for as long as someone stands on it (and two seconds after) and joins
// the trail the bots follow; a false tile opens under the contestant for three seconds.
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Collider;
class MeshRenderer;
class NavSourceMarker;
struct Collision;

class TipToeObject : public Component {
public:
    /// Name of the walkable copy a solid tile makes of itself for the bots' navigation mesh.
    static constexpr const char* kWalkableName = "OBJECT";

    // Authored.
    /// The tile holds; otherwise it is a false tile.
    bool isSolid = false;
    /// The look of a tile nobody stands on.
    MaterialRef unknownMaterial;
    /// The look of a solid tile while it is revealed.
    MaterialRef solidMaterial;
    /// The tile's collider. Defaults to the one on the tile's object.
    Ref<Collider> collider;
    /// The tile's renderer. Defaults to the one on the tile's object.
    Ref<MeshRenderer> meshRenderer;
    /// The tile borders the goal: finding it sends every bot to the goal.
    bool nearGoal = false;

    // Live state.
    /// The marker on the walkable copy (solid tiles only, from activation on).
    Ref<NavSourceMarker> marker;
    /// The contestant bodies in contact, in order of arrival (one entry per contact).
    std::vector<Ref<SceneObject>> enterObject;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    static void Register(ComponentRegistry& registry);

private:
    void MakeWalkableCopy();
};

}  // namespace scramble
