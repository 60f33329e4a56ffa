#pragma once
// The engine's seeded random generator and the operating system's cryptographic source.
//
// Draw rules every authored chance relies on: an integer drawn with bounds a and b yields a to b - 1
// (a alone when b <= a); a real drawn from a range includes both ends. The generator is our own
// (xoshiro128**) rather than a standard-library distribution, so that a seed gives the same game on
// every compiler and library.
#include <cstddef>
#include <cstdint>

namespace scramble {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Real in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive);
    /// Real in [0, 1], both ends reachable.
    float Value();
    uint32_t NextU32();

private:
    uint32_t s[4];
};

/// The operating system's cryptographic source (getrandom).
class CryptoRandom {
public:
    static uint8_t Byte();
    static void Fill(void* data, size_t size);
};

}  // namespace scramble
