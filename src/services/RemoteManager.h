#pragma once
#include "shell/MonoManager.h"

namespace scramble {

/// Fetches the country list and opens the regional panel when the device's country is in it.
class RemoteManager : public MonoManager<RemoteManager> {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
