#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"

namespace scramble {

/// A perspective camera looking along its object's forward.
class Camera : public Component {
public:
    float fieldOfView = 60;
    float nearClip = 0.1f;
    float farClip = 500;
    /// Layers drawn; empty draws every layer. A camera whose layers hold nothing to draw in a
    /// frame is skipped: it neither clears nor draws.
    std::vector<std::string> cullingLayers;
    /// The main camera of the scene (the one the player's controls are relative to).
    bool isMain = false;
    Color clearColor = Color::Hex(0x8fd3ff);
    int depth = 0;

    /// The active camera marked main, or nullptr.
    static Camera* Main();
};

}  // namespace scramble
