#pragma once
// A loose block that a contestant knocks away. It holds the bots at a blocked passage: the first knock
// takes it out of the bots' navigation mesh and sends every bot that has stopped on to the next area.
// The building block of the random doors, which decide which pillows react at all.
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

struct Collision;

class PillowObject : public Component {
public:
    // Authored.
    /// The pillow reacts to contact only when true; the random doors set it on the doors that give way.
    bool isTrigger = false;
    /// The area waiting bots are sent to: its position is the centre, its world scale in x and z the
    /// extent. Authored, or set by the random doors.
    Ref<SceneObject> nextAgentTransform;

    // Live state.
    /// Set by the first knock; never cleared.
    bool isEnabled = false;

    void OnCollisionEnter(const Collision& collision) override;

    static void Register(ComponentRegistry& registry);

private:
    void ReleaseWaitingBots();
};

}  // namespace scramble
