#pragma once

namespace scramble {

/// What a load asks the ad network for. The game sends no targeting, keywords or extras, so a
/// request carries nothing; it exists so that a real SDK's request can be built in one place.
struct AdRequest {};

}  // namespace scramble
