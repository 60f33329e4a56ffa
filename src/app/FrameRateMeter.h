#pragma once
// The frame-rate readout's figures: frames per second over the last second of frames, and the
// slowest frame among them. A hitch shows in the slowest frame long after the average has hidden it.
#include <deque>
#include <string>

namespace scramble {

class FrameRateMeter {
public:
    /// How much of the most recent time the figures cover, seconds.
    static constexpr float kWindow = 1.0f;

    /// One frame that took `seconds` (the wall time from the previous frame). Frames of no length,
    /// or of none at all (negative, not a number), are left out.
    void AddFrame(float seconds);
    /// Frames per second over the window: the frames in it divided by their time; 0 before any.
    float FramesPerSecond() const;
    /// The longest frame in the window, milliseconds; 0 before any.
    float SlowestMilliseconds() const;
    /// The readout: "60 FPS  slowest 17 ms" (whole numbers, rounded).
    std::string Text() const;
    void Clear();

private:
    // The most recent frames whose times add up to at most kWindow, or the one latest frame where
    // that alone is longer.
    std::deque<float> frames;
    double total = 0;
};

}  // namespace scramble
