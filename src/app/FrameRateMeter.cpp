/*
 * Keeps a sliding window of frame times and their running sum, from which the readout's figures
 * are computed on demand.
 */
#include "app/FrameRateMeter.h"

#include <algorithm>
#include <cmath>

namespace scramble {

void FrameRateMeter::AddFrame(float seconds) {
    // An infinite time would poison total for good, since subtracting it later gives NaN.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    frames.push_back(seconds);
    total += seconds;
    // Sixty float frames of 1/60 s sum to about 1.00000005, so without the slack one would be
    // dropped.
    while (frames.size() > 1 && total > kWindow + 1e-6) {
        total -= frames.front();
        frames.pop_front();
    }
}

float FrameRateMeter::FramesPerSecond() const {
    return total > 0 ? float(double(frames.size()) / total) : 0;
}

float FrameRateMeter::SlowestMilliseconds() const {
    return frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end()) * 1000;
}

std::string FrameRateMeter::Text() const {
    return std::to_string(std::lround(FramesPerSecond())) + " FPS  slowest " +
           std::to_string(std::lround(SlowestMilliseconds())) + " ms";
}

void FrameRateMeter::Clear() {
    frames.clear();
    total = 0;
}

}  // namespace scramble
