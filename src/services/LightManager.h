#pragma once
#include "shell/MonoManager.h"

namespace scramble {

/// Switches the directional light between the menu, joining and line-up set-ups.
class LightManager : public MonoManager<LightManager> {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
