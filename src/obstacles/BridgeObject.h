#pragma once
// A drawbridge of two halves that opens and closes on its own timer: first 5 seconds after its stage
// is shown, then every 4 to 6 seconds, started or not.
#include <vector>

#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class BridgeObject : public Component {
public:
    /// The open angle of the halves about their local x axis, in degrees: half 0 to -kOpenAngle, half 1
    /// to +kOpenAngle.
    static constexpr float kOpenAngle = 30;
    /// Seconds a half takes to turn.
    static constexpr float kTurnSeconds = 0.5f;

    // Authored.
    /// The two halves, index 0 and 1.
    std::vector<Ref<SceneObject>> bridges;
    /// Seconds to the next opening or closing; authored, it is the delay of the first opening.
    float timer = 5;

    // Live state.
    /// The bridge is open.
    bool isOpen = false;

    void Update() override;

    /// Opens a closed bridge, closes an open one.
    void MoveBridge();

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
