#include "platform/render/gl/DrawOrder.h"

#include <algorithm>
#include <numeric>

namespace scramble {

namespace {
bool SameBatch(const DrawKey& a, const DrawKey& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.doubleSided == b.doubleSided &&
           a.variant == b.variant;
}
bool BatchBefore(const DrawKey& a, const DrawKey& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.texture != b.texture) return a.texture < b.texture;
    if (a.doubleSided != b.doubleSided) return a.doubleSided < b.doubleSided;
    return a.variant < b.variant;
}
}  // namespace

std::vector<size_t> DrawOrder(const std::vector<DrawKey>& keys, std::vector<DrawBatch>& batches) {
    std::vector<size_t> order(keys.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // Nearest first, then grouped by batch: the stable sorts keep depth order inside each batch and
    // the given order among equals.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a].depth < keys[b].depth; });
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return BatchBefore(keys[a], keys[b]); });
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
