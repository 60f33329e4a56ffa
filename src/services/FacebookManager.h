#pragma once
#include "shell/MonoManager.h"

namespace scramble {

/// Initialises the social SDK and sends its app-activation event at start and on resume.
class FacebookManager : public MonoManager<FacebookManager> {
public:
    /// Creation step: initialises the SDK, whose completion sends the activation; when the SDK is
    /// initialised already, sends the activation at once and removes this (second) manager.
    void Awake() override;
    /// The application went to the background (true) or came back (false). The front end calls it;
    /// a return sends the activation once the SDK is initialised.
    void OnApplicationPause(bool pauseStatus);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
