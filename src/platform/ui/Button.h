#pragma once
#include <functional>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

class Button : public Component {
public:
    /// Bound by the panel that owns the button, by the button object's name.
    std::function<void()> onClick;
    bool interactable = true;
    Color color = Color::Hex(0xffc83d);
    /// Presses the button as a click would.
    void Click() {
        if (interactable && IsActiveAndEnabled() && onClick) onClick();
    }
};

}  // namespace scramble
