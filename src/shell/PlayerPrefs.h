#pragma once
// The game's saved preferences: integers and strings by key in the run's preference store.
// Costume ids share this key space with "WinCount", "Money", "CostumeIndex" and "country".
#include <string>
#include <string_view>

namespace scramble {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);
};

}  // namespace scramble
