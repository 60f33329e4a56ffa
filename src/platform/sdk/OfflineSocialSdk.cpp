/*
 * Counts app activations for the process and completes Init through the frame queue. UseQueue must
 * precede Init, and activations count only after the drain has set isInitialized.
 */
#include "platform/sdk/OfflineSocialSdk.h"

#include <cassert>

#include "platform/core/Log.h"

namespace scramble {

OfflineSocialSdk& OfflineSocialSdk::Instance() {
    static OfflineSocialSdk sdk;
    return sdk;
}

void OfflineSocialSdk::UseQueue(MainThreadQueue& frameQueue) {
    queue = &frameQueue;
}

void OfflineSocialSdk::Init(std::function<void()> onInitComplete) {
    assert(queue && "OfflineSocialSdk::Init called before UseQueue: give it the frame's queue at start-up");
    // Builds with NDEBUG drop the assert, so this check still prevents a null dereference.
    if (!queue) {
        Log::Diag("social", "Init ignored: no queue; call OfflineSocialSdk::Instance().UseQueue at start-up");
        return;
    }
    queue->Post([this, done = std::move(onInitComplete), postedIn = epoch] {
        // An Init posted at epoch 0 finds epoch 1 after a Reset and leaves the fresh state alone.
        if (postedIn != epoch) return;
        isInitialized = true;
        Log::Diag("social", "initialised");
        if (done) done();
    });
}

void OfflineSocialSdk::ActivateApp() {
    if (!isInitialized) {
        Log::Diag("social", "app activation dropped: not initialised yet");
        return;
    }
    ++activationCount;
    Log::Diag("social", "app activated");
}

void OfflineSocialSdk::Reset() {
    queue = nullptr;
    isInitialized = false;
    activationCount = 0;
    ++epoch;
}

}  // namespace scramble
