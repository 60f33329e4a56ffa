#pragma once
// A path over a walkable surface, as the corners an agent walks through.
#include <vector>

#include "platform/math/Vec3.h"

namespace scramble {

enum class NavPathStatus {
    /// No destination.
    None,
    /// A destination is set but the path is not known yet: the surface is not built or is being
    /// rebuilt around the destination, or the agent is not on the surface (airborne, fallen, away).
    Pending,
    /// The path reaches the destination (snapped onto the surface).
    Complete,
    /// The destination cannot be reached; the path ends at the reachable point nearest to it.
    Partial,
    /// There is no walkable surface within the search box around the destination.
    Invalid,
};

struct NavPath {
    NavPathStatus status = NavPathStatus::None;
    /// From the start to the end of the path, start and end included. Empty unless Complete or Partial.
    std::vector<Vec3> corners;

    /// Length along the corners, in metres.
    float Length() const {
        float sum = 0;
        for (size_t i = 1; i < corners.size(); ++i) sum += Distance(corners[i - 1], corners[i]);
        return sum;
    }
};

}  // namespace scramble
