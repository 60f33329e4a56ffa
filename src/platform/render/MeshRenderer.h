#pragma once
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace scramble {

/// Draws the object's MeshHolder mesh with a shared material. Switching the component off hides it.
class MeshRenderer : public Component {
public:
    MaterialRef sharedMaterial{MaterialLibrary::FromColor(Color::White())};
    bool castShadows = true;
    /// How much of the object shows, 0..1: below 1 it is drawn see-through (the camera fades
    /// contestants that stand in its view). Its shadow stays whole.
    float fade = 1;

    /// Gives this renderer a colour of its own (an unshared copy of its material).
    void SetColor(const Color& c);
    Color GetColor() const { return sharedMaterial ? sharedMaterial.Get()->color : Color::White(); }
};

}  // namespace scramble
