#pragma once
// Writes a video file from RGBA frames and float PCM audio with FFmpeg's libraries (libavformat for
// the container, libavcodec for the codecs, libswscale and libswresample for the conversions).
//
// The container follows the file's extension (.mp4, .mkv, .webm, .mov, .avi...). The video codec is
// the first of `videoCodecs` that this FFmpeg build can encode, that the container takes and that
// opens: H.264 (libx264) where it is there, else VP9, else MPEG-4 Visual, which FFmpeg always has.
// The audio codec is picked the same way from `audioCodecs`. Frames and samples are timed by their
// count alone (frame n shows at n / fps, sample n sounds at n / sampleRate), so the file's clock is
// exactly the clock of whoever fed it, however long encoding took.
//
// Not thread-safe; one encoder per file. Every failure is a message naming the file and what to do.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Expected.h"

namespace scramble {

struct ClipSettings {
    std::filesystem::path file;
    /// Pixels of the frames given to AddFrame. Codecs that need even sides get the frame scaled to
    /// the even size below it. [Limit: >= 16]
    int width = 1280, height = 720;
    /// Frames per second. [Limit: 1..240]
    int fps = 30;
    /// The PCM given to AddAudio: samples per second and interleaved channels (1 or 2). The codec's
    /// own rate and layout are reached by resampling.
    int sampleRate = 44100;
    int channels = 2;
    /// With false the file has no audio stream.
    bool hasAudio = true;
    /// Video codecs to try, by FFmpeg's codec names, in order of preference.
    std::vector<std::string> videoCodecs = {"h264", "vp9", "mpeg4"};
    /// Audio codecs to try, by FFmpeg's codec or encoder names, in order of preference.
    std::vector<std::string> audioCodecs = {"aac", "libopus", "libvorbis", "libmp3lame", "mp2", "ac3"};
    /// Encoder threads. [Limit: >= 1]
    int threads = 4;
};

class ClipEncoder {
public:
    ClipEncoder();
    /// An encoder not finished leaves its file incomplete (and closes it).
    ~ClipEncoder();
    ClipEncoder(const ClipEncoder&) = delete;
    ClipEncoder& operator=(const ClipEncoder&) = delete;

    /// Creates the file and picks the codecs; an error names what is missing.
    Expected<bool> Open(const ClipSettings& settings);
    /// The next frame: `width` x `height` RGBA pixels, rows from the top, `stride` bytes apart
    /// (0: width * 4).
    Expected<bool> AddFrame(const uint8_t* rgba, int stride = 0);
    /// The next `frames` sample frames of interleaved float PCM, -1..1 full scale.
    Expected<bool> AddAudio(const float* samples, int frames);
    /// Flushes the codecs and writes the container's index. The file is complete after this.
    Expected<bool> Finish();

    bool IsOpen() const;
    /// The encoders in use ("libx264", "aac"); empty before Open.
    std::string VideoEncoderName() const;
    std::string AudioEncoderName() const;
    /// Frames and audio seconds given so far.
    int64_t FramesWritten() const;
    double AudioSeconds() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace scramble
