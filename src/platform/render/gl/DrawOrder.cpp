#include "platform/render/gl/DrawOrder.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace scramble {

namespace {
bool SameBatch(const DrawKey& a, const DrawKey& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.doubleSided == b.doubleSided &&
           a.variant == b.variant;
}

// A key's place in the order, in one record: sorting these directly is several times quicker than two
// stable sorts of indices that look their keys up at every comparison.
struct Place {
    const void* mesh;
    uint32_t texture;
    uint32_t sides;
    uint32_t depth;
    uint32_t index;
};

// Depths as unsigned numbers in the same order (both zeros alike), so that the records compare as a
// strict order whatever a depth is.
uint32_t DepthOrder(float depth) {
    if (depth == 0) depth = 0;
    uint32_t bits = 0;
    std::memcpy(&bits, &depth, sizeof bits);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}
}  // namespace

std::vector<size_t> DrawOrder(const std::vector<DrawKey>& keys, std::vector<DrawBatch>& batches) {
    // Grouped by batch, nearest first within one, the given order among equals: what a stable sort by
    // depth followed by a stable sort by batch gives.
    std::vector<Place> places(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const DrawKey& k = keys[i];
        places[i] = {k.mesh, k.texture, uint32_t(k.doubleSided) << 8 | uint32_t(k.variant),
                     DepthOrder(k.depth), uint32_t(i)};
    }
    std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        if (a.mesh != b.mesh) return std::less<const void*>()(a.mesh, b.mesh);
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.sides != b.sides) return a.sides < b.sides;
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.index < b.index;
    });
    std::vector<size_t> order(keys.size());
    for (size_t i = 0; i < places.size(); ++i) order[i] = places[i].index;
    std::vector<DrawBatch> grouped;
    for (size_t start = 0; start < order.size();) {
        size_t end = start + 1;
        while (end < order.size() && SameBatch(keys[order[end]], keys[order[start]])) ++end;
        grouped.push_back({start, end - start});
        start = end;
    }
    // A batch's first instance is its nearest, and the earliest given among equally near ones: batches
    // as near as each other keep the given order, not that of their meshes' addresses.
    std::sort(grouped.begin(), grouped.end(), [&](const DrawBatch& a, const DrawBatch& b) {
        size_t ia = order[a.start], ib = order[b.start];
        if (keys[ia].depth != keys[ib].depth) return keys[ia].depth < keys[ib].depth;
        return ia < ib;
    });
    std::vector<size_t> result;
    result.reserve(order.size());
    batches.clear();
    for (const DrawBatch& g : grouped) {
        batches.push_back({result.size(), g.count});
        result.insert(result.end(), order.begin() + std::ptrdiff_t(g.start),
                      order.begin() + std::ptrdiff_t(g.start + g.count));
    }
    return result;
}

}  // namespace scramble
