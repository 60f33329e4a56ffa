/*
 * Expands a 64-bit seed into four words of state, then derives every seeded integer and real from
 * NextU32, so the sequence of calls decides the results: one extra draw shifts all later ones.
 * CryptoRandom shares none of that state and reads from the operating system.
 */
#include "platform/core/Random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>

namespace scramble {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    // SplitMix advances seed on each call and maps different inputs to different outputs, so a and
    // b cannot both be 0. An all-zero state would yield 0 forever.
    uint64_t a = SplitMix(seed), b = SplitMix(seed);
    s[0] = uint32_t(a);
    s[1] = uint32_t(a >> 32);
    s[2] = uint32_t(b);
    s[3] = uint32_t(b >> 32);
}

uint32_t Random::NextU32() {
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because a span can reach 2^32 - 1, which overflows int.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Lemire's multiply-shift with rejection: unbiased for every span.
    uint64_t m = uint64_t(NextU32()) * span;
    uint32_t low = uint32_t(m);
    if (low < span) {
        // This is 2^32 mod span, the number of low values to redraw. For span 6 it is 4, so a low
        // of 0 to 3 is drawn again. It is always below span, so the outer test skips the division
        // for most small spans.
        uint32_t threshold = uint32_t(-uint32_t(span) % uint32_t(span));
        while (low < threshold) {
            m = uint64_t(NextU32()) * span;
            low = uint32_t(m);
        }
    }
    return int(int64_t(minInclusive) + int64_t(m >> 32));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so that both 0 and 1 are reachable.
    return float(NextU32() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the line above could miss the upper end by a hair.
    if (t == 1.0f) v = maxInclusive;
    return v;
}

uint8_t CryptoRandom::Byte() {
    uint8_t b;
    Fill(&b, 1);
    return b;
}

void CryptoRandom::Fill(void* data, size_t size) {
    auto* p = static_cast<uint8_t*>(data);
    while (size > 0) {
        ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::abort();  // no entropy source at all: nothing sensible can continue
        }
        // getrandom may deliver fewer bytes than asked, so the loop goes on with the rest.
        p += n;
        size -= size_t(n);
    }
}

}  // namespace scramble
