#pragma once
#include <functional>

#include "platform/core/ReplayTape.h"
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

class Button final : public Component {
public:
    /// Bound by the panel that owns the button, by the button object's name.
    std::function<void()> onClick;
    bool interactable = true;
    Color color = Color::Hex(0xffc83d);
    /// Presses the button as a click would.
    void Click() {
        if (!interactable || !IsActiveAndEnabled() || !onClick) return;
        // A replay presses the same button again at the same moment, found by where it sits.
        if (ReplayTape* tape = ReplayTape::Current(); tape && !tape->IsPlaying())
            tape->NoteAction("press", PathOf(Object()));
        onClick();
    }
    /// Where `object` sits in its scene: the names from its root down, each with its place among
    /// siblings of that name ("Canvas/MenuPanel/PlayButton#0" style, '/' between levels).
    static std::string PathOf(const SceneObject& object);
};

}  // namespace scramble
