#pragma once
// The social SDK of the desktop build. Like the real one it is one object for the whole process;
// it records app activations locally (a count here, a "[social]" line in the diagnostics) instead
// of sending them. Initialisation completes at the frame's next drain, so a resume that comes before
// then finds the SDK uninitialised, as it would on a device.
#include <functional>

#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/SocialSdk.h"

namespace scramble {

class OfflineSocialSdk final : public SocialSdk {
public:
    static OfflineSocialSdk& Instance();

    /// Sets the queue that the frame drains; required before Init. The queue must outlive the run
    /// or the next Reset.
    void UseQueue(MainThreadQueue& queue);

    bool IsInitialized() const override { return isInitialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;

    /// App-activation events recorded since start-up or the last Reset.
    int ActivationCount() const { return activationCount; }

    /// For tests: back to the state of a fresh process (uninitialised, nothing recorded, no queue).
    /// An initialisation still waiting for its drain is dropped.
    void Reset();

private:
    OfflineSocialSdk() = default;

    MainThreadQueue* queue = nullptr;
    bool isInitialized = false;
    int activationCount = 0;
    /// Bumped by Reset so that a completion posted before it is recognised and ignored.
    unsigned epoch = 0;
};

}  // namespace scramble
