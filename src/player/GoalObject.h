#pragma once
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// The goal of a race: contestants entering it qualify.
class GoalObject : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scramble
