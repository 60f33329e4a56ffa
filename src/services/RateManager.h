#pragma once
#include "shell/MonoManager.h"

namespace scramble {

/// Runs the app store's in-app review flow.
class RateManager : public MonoManager<RateManager> {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
