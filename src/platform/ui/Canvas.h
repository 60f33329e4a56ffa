#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

/// Root of a panel: drawn when active, in ascending sortOrder.
class Canvas final : public Component {
public:
    int sortOrder = 0;
    /// While this canvas is up, the canvases beneath it get no pointer input and presses on empty
    /// space turn no camera (a pause screen).
    bool isModal = false;
    /// While this canvas is up, the canvases beneath it are not drawn (a screen opened over
    /// another that stays open, as the store over the main menu).
    bool hidesBelow = false;
    /// The camera that renders this canvas (the game manager's UI camera), set at the first lookup.
    Ref<SceneObject> renderCamera;
};

}  // namespace scramble
