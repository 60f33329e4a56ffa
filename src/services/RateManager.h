#pragma once
#include "platform/sequence/Sequence.h"
#include "shell/MonoManager.h"

namespace scramble {

/// Runs the app store's in-app review flow.
class RateManager : public MonoManager<RateManager> {
public:
    /// Starts ShowRateAsync; for a control of an authored panel.
    void ShowRate();
    /// The review flow: a short wait, the request, then the launch; errors and the outcome go to the
    /// debug log only ("ErrorRequestingFlow"..., then the success and done flags as "true"/"false").
    Sequence ShowRateAsync();

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
