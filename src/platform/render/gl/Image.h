/*
 * Keeps pixels tightly packed, four bytes each, so a row takes width * 4 bytes.
 */
#pragma once
#include <cstdint>
#include <vector>

namespace scramble {

/// An 8-bit RGBA picture, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    bool Empty() const { return width == 0 || height == 0; }
    // There is no bounds check: x and y must lie inside the picture.
    uint8_t* At(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

}  // namespace scramble
