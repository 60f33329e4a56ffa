#pragma once
#include "shell/MonoManager.h"

namespace scramble {

/// Initialises the social SDK and sends its app-activation event at start and on resume.
class FacebookManager : public MonoManager<FacebookManager> {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
