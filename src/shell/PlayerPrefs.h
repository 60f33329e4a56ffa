#pragma once
// The game's saved preferences: integers and strings by key in the run's preference store.
// Costume ids share this key space with "WinCount", "Money", "CostumeIndex" and "country".
#include <functional>
#include <string>
#include <string_view>

namespace scramble {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
    /// The writes of `writes` as one transaction: all of them survive a crash, or none does.
    static void Atomically(const std::function<void()>& writes);
};

}  // namespace scramble
