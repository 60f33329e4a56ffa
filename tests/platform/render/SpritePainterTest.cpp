// The colour swatches of a colour minigame, seen as a player who tells no colours apart sees them.
#include "platform/render/gl/SpritePainter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/render/ColorCues.h"
#include "platform/render/gl/PngFile.h"
#include "support/CaseName.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

constexpr int kSize = 96;

// The picture in greyscale, split into its lighter and darker parts at its own mean: what is left of
// it once colour and overall brightness are gone.
std::vector<int> LightAndDark(const Image& img) {
    std::vector<float> grey(size_t(kSize) * kSize, -1);
    double sum = 0;
    int opaque = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const uint8_t* p = img.At(x, y);
            if (p[3] < 128) continue;
            float g = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
            grey[size_t(y) * kSize + x] = g;
            sum += g, ++opaque;
        }
    std::vector<int> out(grey.size(), 0);
    for (size_t i = 0; i < grey.size(); ++i)
        if (grey[i] >= 0) out[i] = grey[i] > sum / opaque ? 2 : 1;
    return out;
}

struct PaletteCase {
    const char* name;
    bool safe;
};

class SwatchTest : public ::testing::TestWithParam<PaletteCase> {};

TEST_P(SwatchTest, EveryColourSwatchIsToldApartFromEveryOtherInGreyscale) {
    std::vector<std::vector<int>> shapes;
    for (const ColorCue& cue : ColorCues()) {
        Image img = SpritePainter::Paint("Color/" + std::string(cue.word), kSize, GetParam().safe);
        // Set SCRAMBLE_SHOT_DIR to keep the pictures for a look by eye.
        if (const char* dir = std::getenv("SCRAMBLE_SHOT_DIR")) {
            std::string error;
            PngFile::Write(std::filesystem::path(dir) / ("swatch_" + std::string(GetParam().name) + "_" +
                                                         std::string(cue.word) + ".png"),
                           img, error);
        }
        shapes.push_back(LightAndDark(img));
    }
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            int differing = 0;
            for (size_t i = 0; i < shapes[a].size(); ++i) differing += shapes[a][i] != shapes[b][i];
            EXPECT_GT(differing, kSize * kSize / 50)
                << ColorCues()[a].word << " and " << ColorCues()[b].word << " look alike in greyscale";
        }
}

TEST_P(SwatchTest, ASwatchShowsItsColourInThePaletteInUse) {
    for (const ColorCue& cue : ColorCues()) {
        Image img = SpritePainter::Paint("Color/" + std::string(cue.word), kSize, GetParam().safe);
        // Just inside the rim at mid height, clear of the symbol and of the fill's gradient.
        const uint8_t* p = img.At(kSize * 3 / 20, kSize / 2);
        Color want = GetParam().safe ? cue.safe : *SpritePainter::NamedColor(cue.word);
        EXPECT_NEAR(p[0], want.r * 255, 30) << cue.word;
        EXPECT_NEAR(p[1], want.g * 255, 30) << cue.word;
        EXPECT_NEAR(p[2], want.b * 255, 30) << cue.word;
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, SwatchTest,
                         ::testing::Values(PaletteCase{"GamePalette", false},
                                           PaletteCase{"SafePalette", true}),
                         [](const ::testing::TestParamInfo<PaletteCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace scramble::testing
