#pragma once
// A platform that gives way at random under a contestant and comes back three seconds later.
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class Collider;
class MeshRenderer;
struct Collision;

class DisappearPlatformObject : public Component {
public:
    // Authored.
    /// Set two seconds after the last contestant has left.
    MaterialRef unknownMaterial;
    /// Kept for the courses that author it; the platform never shows it.
    MaterialRef solidMaterial;
    /// The platform's collider. Defaults to the one on the platform's object.
    Ref<Collider> collider;
    /// The platform's renderer. Defaults to the one on the platform's object.
    Ref<MeshRenderer> meshRenderer;

    // Live state.
    /// The contestant bodies in contact (one entry per contact).
    std::vector<Ref<SceneObject>> enterObject;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
