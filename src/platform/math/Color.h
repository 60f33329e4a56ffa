/*
 * A plain RGBA value with a few named colours and a hex conversion, usable in constant
 * expressions.
 */
#pragma once
#include <cstdint>

namespace scramble {

/// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    /// From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        // 0xFF8000 gives r 1, g 128/255 (about 0.502) and b 0; bits above the lower 24 are
        // ignored.
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
};

}  // namespace scramble
