#pragma once
// A sliding gate: its moving part slides up and down between local heights -13 and 13 at `speed`,
// starting at a random height with a random colour.
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

class GateObject : public Component {
public:
    /// The turning heights of the moving part, in local units.
    static constexpr float kLimit = 13;

    // Authored.
    /// Sliding speed, in units per second.
    float speed = 4;
    /// The moving part of the gate.
    Ref<SceneObject> gateTransform;
    /// The gate's colour is drawn from these.
    std::vector<MaterialRef> randomColors;

    // Live state.
    /// The signed sliding speed: +speed upwards, -speed downwards.
    float addition = 0;

    void Start() override;
    void Update() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
