#pragma once

namespace scramble {

/// A banner's size in density-independent pixels.
struct AdSize {
    int width = 0;
    int height = 0;

    /// The standard phone banner, 320 x 50.
    static constexpr AdSize Banner() { return {320, 50}; }
};

}  // namespace scramble
