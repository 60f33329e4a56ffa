#pragma once
// What a video file holds, read back with libavformat and decoded with libavcodec: for tests of
// what the clip encoder and clip export wrote.
#include <cstdint>
#include <filesystem>
#include <string>

namespace scramble::testing {

struct VideoFile {
    /// Empty when the file could be opened.
    std::string error;
    /// The container's duration, seconds.
    double seconds = 0;
    /// The video stream's average frame rate, frames per second.
    double frameRate = 0;
    /// Codec names ("h264", "aac"); empty for a stream that is not there.
    std::string videoCodec, audioCodec;
    int width = 0, height = 0;
    /// Frames decoded.
    int videoFrames = 0;
    /// The centre pixel of the first frame, RGB.
    uint8_t centre[3] = {};
    /// Root mean square of the first channel's decoded samples, 0..1.
    double audioRms = 0;

    static VideoFile Read(const std::filesystem::path& file);
};

}  // namespace scramble::testing
