#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace scramble {

// Beside the clip list's own type, where GoogleTest looks for it, so a failing case names its clip.
void PrintTo(const ClipInfo& clip, std::ostream* out) {
    *out << clip.id;
}

namespace {

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * double(s[i]);
    return std::sqrt(sum / double(std::max<size_t>(1, to - from))) / 32767.0;
}

class ClipSynthTest : public ::testing::TestWithParam<ClipInfo> {};

TEST_P(ClipSynthTest, RendersAtItsKnownLengthAudibleAndUnclipped) {
    const ClipInfo& info = GetParam();
    SynthClip clip = ClipSynth::Render(info.id);
    EXPECT_EQ(clip.rate, ClipSynth::kRate);
    EXPECT_EQ(clip.isLooping, info.music);
    // The game times a respawn by the respawn clip's length, so lengths must be exact.
    EXPECT_NEAR(clip.Seconds(), info.seconds, 1.0f / float(ClipSynth::kRate));
    EXPECT_GT(Rms(clip.samples, 0, clip.samples.size()), 0.05) << "clearly audible";
    int peak = 0;
    for (int16_t v : clip.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32000) << "headroom left, nothing clipped";
    EXPECT_GT(peak, 16000) << "not timid either";
}

TEST_P(ClipSynthTest, TunesJoinWithoutAClickAndEffectsStartAtOnceAndEndInSilence) {
    const ClipInfo& info = GetParam();
    const std::vector<int16_t> s = ClipSynth::Render(info.id).samples;
    ASSERT_GT(s.size(), 1000u);
    if (info.music) {
        // The step from the last sample back to the first is no bigger than the steps inside the
        // tune usually are: the loop has no seam to hear.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(int(s.front()) - int(s.back())), typical);
        // Music plays all the way through: no silent second anywhere.
        for (size_t from = 0; from + ClipSynth::kRate <= s.size(); from += ClipSynth::kRate)
            EXPECT_GT(Rms(s, from, from + ClipSynth::kRate), 0.03) << "second starting at sample " << from;
    } else {
        size_t ms = ClipSynth::kRate / 1000;
        EXPECT_GT(Rms(s, 0, 60 * ms), 0.02) << "an effect sounds within 60 ms of its start";
        EXPECT_EQ(s.back(), 0);
        EXPECT_LT(Rms(s, s.size() - 10 * ms, s.size()), 0.01) << "and has faded out by its end";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryClip, ClipSynthTest, ::testing::ValuesIn(KnownClips()),
                         [](const auto& info) { return std::string(info.param.id); });

TEST(ClipSynth, RendersTheSameSamplesEveryTimeAndNothingForAnUnknownId) {
    EXPECT_EQ(ClipSynth::Render("goal").samples, ClipSynth::Render("goal").samples);
    EXPECT_TRUE(ClipSynth::Render("applause").samples.empty());
}

TEST(ClipSynth, TheThreeTunesAreDifferentMusic) {
    // Compare the tunes' loudness contours, second by second: different grooves and tempos give
    // different shapes even where the lengths agree.
    auto contour = [](const char* id) {
        auto s = ClipSynth::Render(id).samples;
        std::vector<double> c;
        for (size_t i = 0; i + ClipSynth::kRate / 8 <= s.size() && c.size() < 96; i += ClipSynth::kRate / 8)
            c.push_back(Rms(s, i, i + ClipSynth::kRate / 8));
        return c;
    };
    auto a = contour("main"), b = contour("join"), c = contour("play");
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace scramble
