#pragma once
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// Under an arena: contestants entering it drop out, once the stage has started.
class EliminateObject : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace scramble
