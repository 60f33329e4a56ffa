#pragma once
#include <cstdint>
#include <filesystem>

#include "app/AppOptions.h"

namespace scramble::testing {

/// A run as a player at the window has it, with the game's test switch, saved data in `dataDir` and
/// a country list address that nobody answers (so no regional panel comes up).
inline AppOptions PlayerOptions(uint64_t seed, const std::filesystem::path& dataDir) {
    AppOptions options;
    options.seed = seed;
    options.testing = true;
    options.dataDir = dataDir;
    options.countryUrl = "http://127.0.0.1:9/country.txt";
    return options;
}

}  // namespace scramble::testing
