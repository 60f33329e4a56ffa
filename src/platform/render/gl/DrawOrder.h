#pragma once
// The order of a pass's draws on a software rasteriser, where every shaded pixel costs: what can share
// one instanced draw call goes together, and the nearest surfaces come first so that the depth test
// turns away the pixels they hide before their shading is paid for.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace scramble {

/// One instance of a pass: what decides the draw call it can share, and how far it lies.
struct DrawKey {
    const void* mesh;
    uint32_t texture;
    bool doubleSided;
    /// The lit shader's variant it is drawn with.
    uint8_t variant;
    /// Along the view (or the light) to the instance's nearest point.
    float depth;
};

/// A run of `DrawOrder`'s result that is one draw call.
struct DrawBatch {
    size_t start, count;
};

/// Indices of `keys` in drawing order: instances that share mesh, texture, sidedness and variant form
/// one batch, batches nearest first by their nearest instance, instances within a batch nearest first.
/// Equal depths keep the order given, so coplanar surfaces do not swap from frame to frame.
std::vector<size_t> DrawOrder(const std::vector<DrawKey>& keys, std::vector<DrawBatch>& batches);

}  // namespace scramble
