#pragma once
// While a stage runs, drops a hammer 9 units above a random bot every 2.5 to 4.5 seconds. The player
// is never the target; any bot of the roster may be, also one that has already left the stage.
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace scramble {

class HammerSummoner : public Component {
public:
    /// Height of the drop above the bot's position, in units.
    static constexpr float kDropHeight = 9;

    // Authored.
    /// What is dropped: a template carrying a HammerObject.
    TemplateRef hammerTemplate;

    // Live state.
    /// Seconds to the next drop; counts down only while the stage has started.
    float timer = 1;

    void Update() override;

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
