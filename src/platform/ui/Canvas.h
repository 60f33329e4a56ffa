#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

/// Root of a panel: drawn when active, in ascending sortOrder.
class Canvas : public Component {
public:
    int sortOrder = 0;
    /// The camera that renders this canvas (the game manager's UI camera), set at the first lookup.
    Ref<SceneObject> renderCamera;
};

}  // namespace scramble
