// Encoding one clip frame and its share of sound, by codec and size: what clip export spends on
// top of rendering. A moving picture (a gradient that slides each frame) keeps the codec honest;
// a still one would cost next to nothing after the first frame.
//   build/<dir>/bench/platform/video/video_bench
// Reported: frames per second of encoding and clip seconds per wall second at 30 fps (libx264 and
// libvpx run threads of their own, so the real time is what counts).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/video/ClipEncoder.h"
#include "support/TempDir.h"

namespace scramble {
namespace {

void EncodeFrames(benchmark::State& state, const char* codec, const char* extension) {
    testing::TempDir dir;
    ClipSettings settings;
    settings.file = dir.Path() / (std::string("bench") + extension);
    settings.width = int(state.range(0));
    settings.height = int(state.range(1));
    settings.videoCodecs = {codec};
    ClipEncoder encoder;
    if (auto opened = encoder.Open(settings); !opened) {
        state.SkipWithError(opened.Message().c_str());
        return;
    }
    std::vector<uint8_t> frame(size_t(settings.width) * settings.height * 4, 255);
    std::vector<float> sound(size_t(settings.sampleRate / settings.fps) * 2);
    int n = 0;
    for (auto _ : state) {
        // Painting the picture is not encoding it.
        state.PauseTiming();
        for (int y = 0; y < settings.height; ++y)
            for (int x = 0; x < settings.width; ++x) {
                uint8_t* p = &frame[(size_t(y) * settings.width + x) * 4];
                p[0] = uint8_t(x + n * 4), p[1] = uint8_t(y + n * 2), p[2] = uint8_t(x ^ y);
            }
        for (size_t i = 0; i < sound.size(); i += 2)
            sound[i] = sound[i + 1] = 0.3f * std::sin(float(i + size_t(n) * sound.size()) * 0.03f);
        state.ResumeTiming();
        if (!encoder.AddFrame(frame.data()) || !encoder.AddAudio(sound.data(), int(sound.size() / 2))) {
            state.SkipWithError("encoding failed");
            return;
        }
        ++n;
    }
    if (!encoder.Finish()) state.SkipWithError("finishing failed");
    state.counters["fps"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
    state.counters["clip_s_per_s"] =
        benchmark::Counter(double(n) / settings.fps, benchmark::Counter::kIsRate);
    state.SetLabel(encoder.VideoEncoderName());
}

BENCHMARK_CAPTURE(EncodeFrames, H264, "h264", ".mp4")
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(EncodeFrames, Vp9, "vp9", ".webm")
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(EncodeFrames, Mpeg4, "mpeg4", ".mp4")
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace scramble
