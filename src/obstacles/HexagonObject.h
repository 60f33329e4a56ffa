#pragma once
// One hexagon of a hexagon floor: once the stage has started, the first touch sinks
// it a little and 0.8 seconds later it is gone for the rest of the stage.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Collider;
class MeshRenderer;
struct Collision;

class HexagonObject : public Component {
public:
    // Authored.
    /// The hexagon's renderer. Defaults to the one on the hexagon's object.
    Ref<MeshRenderer> meshRenderer;
    /// The hexagon's collider. Defaults to the one on the hexagon's object.
    Ref<Collider> collider;

    void OnCollisionEnter(const Collision& collision) override;

    /// The authored renderer, or the one on the hexagon's object.
    MeshRenderer* Renderer();

    static void Register(ComponentRegistry& registry);

private:
    Collider* OwnCollider();
};

}  // namespace scramble
