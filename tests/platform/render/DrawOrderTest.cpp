// The drawing order of a pass: one draw call for what can share it, nearest surfaces first, and
// equal depths in the order given so that coplanar surfaces never swap between frames.
#include "platform/render/gl/DrawOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace scramble {
namespace {

const int kCube = 0, kSphere = 0;
const void* const cube = &kCube;
const void* const sphere = &kSphere;

DrawKey Key(const void* mesh, float depth, bool plain = true, uint32_t texture = 0) {
    return {mesh, texture, false, plain, depth};
}

TEST(DrawOrderTest, BatchesComeNearestFirstAndSoDoTheirInstances) {
    std::vector<DrawKey> keys = {Key(cube, 9), Key(sphere, 4), Key(cube, 2), Key(sphere, 7), Key(cube, 5)};
    std::vector<DrawBatch> batches;
    std::vector<size_t> order = DrawOrder(keys, batches);
    EXPECT_EQ(order, (std::vector<size_t>{2, 4, 0, 1, 3}));
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].start, 0u);
    EXPECT_EQ(batches[0].count, 3u);
    EXPECT_EQ(batches[1].start, 3u);
    EXPECT_EQ(batches[1].count, 2u);
}

TEST(DrawOrderTest, EqualDepthsKeepTheGivenOrder) {
    // Two coplanar tiles of one batch and two batches whose nearest instances tie.
    std::vector<DrawKey> keys = {Key(sphere, 3), Key(cube, 3), Key(cube, 3), Key(sphere, 8)};
    std::vector<DrawBatch> batches;
    EXPECT_EQ(DrawOrder(keys, batches), (std::vector<size_t>{0, 3, 1, 2}));
    std::vector<DrawKey> swapped = {keys[1], keys[2], keys[0], keys[3]};
    EXPECT_EQ(DrawOrder(swapped, batches), (std::vector<size_t>{0, 1, 2, 3}));
}

TEST(DrawOrderTest, TexturesSidesAndShaderVariantsSplitBatches) {
    std::vector<DrawKey> keys = {Key(cube, 1), Key(cube, 2, false), Key(cube, 3, true, 7), Key(cube, 4)};
    keys.push_back({cube, 0, true, true, 5});
    std::vector<DrawBatch> batches;
    EXPECT_EQ(DrawOrder(keys, batches), (std::vector<size_t>{0, 3, 1, 2, 4}));
    EXPECT_EQ(batches.size(), 4u);
}

}  // namespace
}  // namespace scramble
