/*
 * Forwards each preference call to the store of the engine's Preferences system and keeps no state
 * or cache of its own.
 */
#include "shell/PlayerPrefs.h"

#include <cassert>

#include "platform/prefs/Preferences.h"

namespace scramble {

namespace {
PreferenceStore& Store() {
    // Looked up on each call, so the store used is that of the engine current at that moment.
    auto* prefs = Engine::Current().GetSystem<Preferences>();
    assert(prefs && "PlayerPrefs: add a Preferences system to the engine before the game starts");
    return prefs->store;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

void PlayerPrefs::Atomically(const std::function<void()>& writes) {
    // Setters called inside `writes` reach this same store, which is how they become part of the
    // transaction.
    Store().Atomically(writes);
}

}  // namespace scramble
