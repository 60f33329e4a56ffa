#pragma once
#include <filesystem>

#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/Engine.h"

namespace scramble {

/// The preference store as a system of the engine, so that game code reaches the one store of the run.
class Preferences : public EngineSystem {
public:
    explicit Preferences(std::filesystem::path dataDir) : store(std::move(dataDir)) {}
    PreferenceStore store;
};

}  // namespace scramble
