/*
 * Feeds made-up frame times to the frame-rate meter and checks its average rate, its slowest frame
 * and the text made of both. Frames count only while they fit in the last second, so each test
 * picks its counts to put a frame just inside or outside that window.
 */
#include "app/FrameRateMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace scramble::testing {
namespace {

constexpr float kSixtieth = 1.0f / 60.0f;

void Add(FrameRateMeter& meter, int count, float seconds) {
    for (int i = 0; i < count; ++i) meter.AddFrame(seconds);
}

TEST(FrameRateMeterTest, ASteadySixtyFramesASecondReadsSixtyWithTheFrameTimeAsSlowest) {
    FrameRateMeter meter;
    // With no frames yet, both figures read zero.
    EXPECT_EQ(meter.Text(), "0 FPS  slowest 0 ms");
    Add(meter, 300, kSixtieth);
    EXPECT_NEAR(meter.FramesPerSecond(), 60, 1e-3);
    EXPECT_NEAR(meter.SlowestMilliseconds(), 16.667f, 1e-3);
    EXPECT_EQ(meter.Text(), "60 FPS  slowest 17 ms");
}

TEST(FrameRateMeterTest, AHitchShowsAsTheSlowestFrameForOneSecondAndThenLeavesTheFigures) {
    FrameRateMeter meter;
    Add(meter, 120, kSixtieth);
    meter.AddFrame(0.09f);
    // The last second holds the hitch and the 54 frames before it: 55 frames in 0.99 seconds.
    EXPECT_NEAR(meter.FramesPerSecond(), 55 / 0.99f, 1e-2);
    EXPECT_NEAR(meter.SlowestMilliseconds(), 90, 1e-3);
    EXPECT_EQ(meter.Text(), "56 FPS  slowest 90 ms");
    // 54 frames last 0.9 s, and with the hitch's 0.09 s that makes 0.99 s, just inside the window.
    // Six more push the hitch out.
    Add(meter, 54, kSixtieth);
    EXPECT_NEAR(meter.SlowestMilliseconds(), 90, 1e-3) << "still within the last second";
    Add(meter, 6, kSixtieth);
    EXPECT_NEAR(meter.SlowestMilliseconds(), 16.667f, 1e-3) << "a second of frames after it";
    EXPECT_NEAR(meter.FramesPerSecond(), 60, 1e-3);
}

TEST(FrameRateMeterTest, AFrameLongerThanTheWindowIsTheWholeReadingAndFramesOfNoTimeAreLeftOut) {
    FrameRateMeter meter;
    Add(meter, 30, kSixtieth);
    meter.AddFrame(2.5f);
    // NaN compares false with everything, so a test for `seconds <= 0` alone would let it through.
    for (float bad :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        meter.AddFrame(bad);
    // One frame in 2.5 s is 0.4 a second, which the text rounds to 0.
    EXPECT_NEAR(meter.FramesPerSecond(), 0.4f, 1e-5);
    EXPECT_NEAR(meter.SlowestMilliseconds(), 2500, 1e-2);
    EXPECT_EQ(meter.Text(), "0 FPS  slowest 2500 ms");
}

}  // namespace
}  // namespace scramble::testing
