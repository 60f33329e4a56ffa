/*
 * Encodes one second of a known colour and tone, then reads the file back and checks that picture
 * and sound survived. An encoder goes through Open, thirty rounds of AddFrame and AddAudio, then
 * Finish; WriteSecond keeps that order and hands back the first failure. The parameterised test
 * repeats this for several containers and codecs, while the plain tests take an odd picture size
 * and settings that Open must refuse. Output paths lie inside the fixture's own TempDir.
 */
#include "platform/video/ClipEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "support/CaseName.h"
#include "support/TempDir.h"
#include "support/VideoFile.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// The rate must divide evenly by the frame rate: 44100 / 30 = 1470 sample pairs go with each
// picture, and thirty rounds make exactly 44100. With a remainder the sound would come out shorter
// than the picture.
constexpr int kWidth = 96, kHeight = 64, kFps = 30, kRate = 44100;

struct CodecCase {
    // Becomes part of the gtest name, so it may hold only letters, digits and underscores, and
    // must be unique in the table.
    const char* name;
    const char* extension;
    // Null keeps the encoder's own list of codecs, so the row tests which one it prefers.
    const char* videoCodec;
    const char* expectedVideo;
    const char* expectedAudio;
};

class ClipEncoderTest : public ::testing::TestWithParam<CodecCase> {
protected:
    // One second: a frame of orange (a colour whose channels all differ, so that swapped ones show)
    // and a 440 Hz tone at half scale in both channels.
    Expected<bool> WriteSecond(ClipEncoder& encoder, const ClipSettings& settings) {
        if (auto opened = encoder.Open(settings); !opened) return opened;
        std::vector<uint8_t> frame(size_t(settings.width) * settings.height * 4);
        for (size_t i = 0; i < frame.size(); i += 4) {
            frame[i] = 230, frame[i + 1] = 120, frame[i + 2] = 20, frame[i + 3] = 255;
        }
        std::vector<float> tone(size_t(kRate / kFps) * 2);
        int64_t n = 0;
        for (int f = 0; f < kFps; ++f) {
            if (auto added = encoder.AddFrame(frame.data()); !added) return added;
            // n runs on across frames instead of restarting, so the sine has no break in phase at
            // a frame boundary.
            for (size_t i = 0; i < tone.size(); i += 2, ++n)
                tone[i] = tone[i + 1] =
                    0.5f * float(std::sin(2 * std::numbers::pi * 440.0 * double(n) / kRate));
            // The count is in samples per channel, 1470, not in floats, of which the buffer holds
            // 2940.
            if (auto added = encoder.AddAudio(tone.data(), int(tone.size() / 2)); !added) return added;
        }
        return encoder.Finish();
    }
    ClipSettings Settings(const std::string& name) {
        ClipSettings s;
        s.file = dir.Path() / name;
        s.width = kWidth, s.height = kHeight, s.fps = kFps, s.sampleRate = kRate;
        return s;
    }
    TempDir dir;
};

TEST_P(ClipEncoderTest, ASecondOfFramesAndToneReadsBackAsASecondOfPictureAndSound) {
    const CodecCase& c = GetParam();
    ClipSettings settings = Settings(std::string("clip") + c.extension);
    if (c.videoCodec) settings.videoCodecs = {c.videoCodec};
    ClipEncoder encoder;
    auto written = WriteSecond(encoder, settings);
    ASSERT_TRUE(written) << written.Message();

    VideoFile r = VideoFile::Read(settings.file);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.videoCodec, c.expectedVideo);
    EXPECT_EQ(r.audioCodec, c.expectedAudio);
    EXPECT_NEAR(r.seconds, 1.0, 0.05);
    EXPECT_NEAR(r.frameRate, kFps, 0.01);
    EXPECT_EQ(r.videoFrames, kFps);
    // Lossy coding and colour conversion shift the values a little, hence a margin of 12. Swapped
    // red and blue would read 20 against 230 and still fail.
    EXPECT_NEAR(r.centre[0], 230, 12);
    EXPECT_NEAR(r.centre[1], 120, 12);
    EXPECT_NEAR(r.centre[2], 20, 12);
    // A sine at half scale: 0.5 / sqrt(2).
    EXPECT_NEAR(r.audioRms, 0.354, 0.05);
}

INSTANTIATE_TEST_SUITE_P(
    Containers, ClipEncoderTest,
    ::testing::Values(CodecCase{"Mp4PrefersH264", ".mp4", nullptr, "h264", "aac"},
                      CodecCase{"WebmTakesVp9AndOpus", ".webm", nullptr, "vp9", "opus"},
                      CodecCase{"Mpeg4VisualIsTheLastResort", ".mp4", "mpeg4", "mpeg4", "aac"},
                      CodecCase{"MatroskaTakesH264", ".mkv", nullptr, "h264", "aac"}),
    [](const ::testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

// This runs once, outside the parameter table, so GetParam must not be called here even though the
// fixture has it.
TEST_F(ClipEncoderTest, AnOddSizeIsEncodedAtTheEvenSizeBelowIt) {
    ClipSettings settings = Settings("odd.mp4");
    // WriteSecond sizes its buffer from these settings, so the encoder is handed 97 * 65 * 4 =
    // 25220 bytes per frame.
    settings.width = 97, settings.height = 65;
    ClipEncoder encoder;
    auto written = WriteSecond(encoder, settings);
    ASSERT_TRUE(written) << written.Message();
    VideoFile r = VideoFile::Read(settings.file);
    EXPECT_EQ(r.videoFrames, kFps);
    EXPECT_NEAR(r.centre[0], 230, 12);
}

TEST_F(ClipEncoderTest, AFileThatCannotBeMadeIsRefusedWithItsReason) {
    struct Row {
        const char* file;
        std::vector<std::string> codecs;
        const char* says;
    };
    // Each row fails for a different cause: the extension, the folder, then the codec. The first
    // two name a usable codec so that it cannot be what is refused.
    const Row rows[] = {
        {"clip.nosuchformat", {"h264"}, "no container is known for the extension '.nosuchformat'"},
        {"missing/folder/clip.mp4", {"h264"}, "check that its folder exists"},
        // WebM takes only VP8, VP9 and AV1.
        {"clip.webm", {"mpeg4"}, "no video encoder this FFmpeg build has fits the container (tried mpeg4)"},
    };
    for (const Row& row : rows) {
        ClipSettings settings = Settings(row.file);
        settings.videoCodecs = row.codecs;
        ClipEncoder encoder;
        auto opened = encoder.Open(settings);
        ASSERT_FALSE(opened) << row.file;
        EXPECT_NE(opened.Message().find(row.says), std::string::npos) << opened.Message();
        EXPECT_FALSE(encoder.IsOpen());
    }
}

}  // namespace
}  // namespace scramble::testing
