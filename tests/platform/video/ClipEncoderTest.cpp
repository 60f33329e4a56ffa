#include "platform/video/ClipEncoder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <fstream>
#include <numbers>

#include "support/TempDir.h"

namespace scramble::testing {
namespace {

constexpr int kWidth = 96, kHeight = 64, kFps = 30, kRate = 44100;

// What a written file holds, read back with libavformat and decoded with libavcodec.
struct ReadBack {
    std::string error;
    double seconds = 0;
    double frameRate = 0;
    std::string videoCodec, audioCodec;
    int videoFrames = 0;
    /// The centre pixel of the first frame, RGB.
    uint8_t centre[3] = {};
    /// Root mean square of the first channel's decoded samples.
    double audioRms = 0;
};

ReadBack Read(const std::filesystem::path& file) {
    ReadBack r;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return r.error = "cannot open", r;
    avformat_find_stream_info(format, nullptr);
    r.seconds = double(format->duration) / AV_TIME_BASE;
    int v = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    int a = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    AVCodecContext* decoders[2] = {};
    for (int i = 0; i < 2; ++i) {
        int index = i == 0 ? v : a;
        if (index < 0) continue;
        AVCodecParameters* par = format->streams[index]->codecpar;
        const AVCodec* codec = avcodec_find_decoder(par->codec_id);
        (i == 0 ? r.videoCodec : r.audioCodec) = avcodec_get_name(par->codec_id);
        decoders[i] = avcodec_alloc_context3(codec);
        avcodec_parameters_to_context(decoders[i], par);
        avcodec_open2(decoders[i], codec, nullptr);
    }
    if (v >= 0) r.frameRate = av_q2d(format->streams[v]->avg_frame_rate);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    double squares = 0;
    int64_t samples = 0;
    auto drain = [&](int i) {
        while (avcodec_receive_frame(decoders[i], frame) == 0) {
            if (i == 0) {
                if (r.videoFrames++ == 0) {
                    std::vector<uint8_t> rgb(size_t(frame->width) * frame->height * 3);
                    uint8_t* out[1] = {rgb.data()};
                    int stride[1] = {frame->width * 3};
                    SwsContext* sws = sws_getContext(
                        frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                        frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
                    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, out, stride);
                    sws_freeContext(sws);
                    size_t at = (size_t(frame->height / 2) * frame->width + frame->width / 2) * 3;
                    std::copy(rgb.begin() + long(at), rgb.begin() + long(at) + 3, r.centre);
                }
            } else if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT) {
                const float* s = reinterpret_cast<const float*>(frame->data[0]);
                int step = frame->format == AV_SAMPLE_FMT_FLT ? frame->ch_layout.nb_channels : 1;
                for (int n = 0; n < frame->nb_samples; ++n) squares += double(s[n * step]) * s[n * step];
                samples += frame->nb_samples;
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        int i = packet->stream_index == v ? 0 : packet->stream_index == a ? 1 : -1;
        if (i >= 0 && decoders[i] && avcodec_send_packet(decoders[i], packet) == 0) drain(i);
        av_packet_unref(packet);
    }
    for (int i = 0; i < 2; ++i)
        if (decoders[i]) {
            avcodec_send_packet(decoders[i], nullptr);
            drain(i);
            avcodec_free_context(&decoders[i]);
        }
    r.audioRms = samples ? std::sqrt(squares / double(samples)) : 0;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return r;
}

struct CodecCase {
    const char* name;
    const char* extension;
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
            for (size_t i = 0; i < tone.size(); i += 2, ++n)
                tone[i] = tone[i + 1] =
                    0.5f * float(std::sin(2 * std::numbers::pi * 440.0 * double(n) / kRate));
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

    ReadBack r = Read(settings.file);
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.videoCodec, c.expectedVideo);
    EXPECT_EQ(r.audioCodec, c.expectedAudio);
    EXPECT_NEAR(r.seconds, 1.0, 0.05);
    EXPECT_NEAR(r.frameRate, kFps, 0.01);
    EXPECT_EQ(r.videoFrames, kFps);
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
                      CodecCase{"Mpeg4PartTwoIsTheLastResort", ".mp4", "mpeg4", "mpeg4", "aac"},
                      CodecCase{"MatroskaTakesH264", ".mkv", nullptr, "h264", "aac"}),
    [](const ::testing::TestParamInfo<CodecCase>& info) { return std::string(info.param.name); });

TEST_F(ClipEncoderTest, AnOddSizeIsEncodedAtTheEvenSizeBelowIt) {
    ClipSettings settings = Settings("odd.mp4");
    settings.width = 97, settings.height = 65;
    ClipEncoder encoder;
    auto written = WriteSecond(encoder, settings);
    ASSERT_TRUE(written) << written.Message();
    ReadBack r = Read(settings.file);
    EXPECT_EQ(r.videoFrames, kFps);
    EXPECT_NEAR(r.centre[0], 230, 12);
}

TEST_F(ClipEncoderTest, AFileThatCannotBeMadeIsRefusedWithItsReason) {
    struct Row {
        const char* file;
        std::vector<std::string> codecs;
        const char* says;
    };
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
