#pragma once
// The social network's SDK as the game uses it: initialise once, then send the app-activation event
// at start-up and on each return from the background. Frame thread only.
#include <functional>

namespace scramble {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    /// Starts initialising. Completion is asynchronous: IsInitialized turns true and
    /// `onInitComplete` runs together, on the frame thread, never inside this call.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    /// Sends the app-activation event. Before initialisation has completed it is dropped.
    virtual void ActivateApp() = 0;
};

}  // namespace scramble
