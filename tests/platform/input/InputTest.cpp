/*
 * Checks how key events that arrive between two frames show up in the frames that follow. Each row
 * sets a starting state, feeds its events to Input, and lists what the next two frames must report
 * for the space bar. The rule behind the rows is that a press is never lost, even when its release
 * comes before the next frame, and that it counts as new for one frame only.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/CaseName.h"
#include "support/EngineFixture.h"

namespace scramble::testing {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

// What the platform tells Input between two frames, and what the next two frames see of it.
struct Between {
    const char* name;
    bool isHeldBefore;
    // Runs between two frames, so all its calls fall into the same gap.
    std::function<void(Input&)> events;
    bool isDown, isHeld;
    bool isDownAfter, isHeldAfter;
};

class InputBetweenFrames : public EngineFixture, public ::testing::WithParamInterface<Between> {};

TEST_P(InputBetweenFrames, TheNextFrameSeesEveryPressThatCame) {
    const Between& c = GetParam();
    Input& input = engine->AddSystem(std::make_unique<Input>());
    if (c.isHeldBefore) input.SetKey(Key::Space, true);
    // The first frame reports the starting press as new; by the second it is merely held, so a
    // later down edge can come only from the row's own events.
    Frame();
    Frame();
    c.events(input);
    Frame();
    EXPECT_EQ(input.GetKeyDown(Key::Space), c.isDown);
    // The "Jump" button must follow the space bar's down edge exactly.
    EXPECT_EQ(input.GetButtonDown("Jump"), c.isDown);
    EXPECT_EQ(input.GetKey(Key::Space), c.isHeld);
    Frame();
    EXPECT_EQ(input.GetKeyDown(Key::Space), c.isDownAfter);
    EXPECT_EQ(input.GetKey(Key::Space), c.isHeldAfter);
}

// The four flags after the events are down and held in the next frame, then down and held in the
// one after. Pressing a key that is already held is no new press, so that row expects the same
// flags as "StillHeld".
INSTANTIATE_TEST_SUITE_P(
    Input, InputBetweenFrames,
    ::testing::Values(Between{"PressedAndLetGoWithinOneFrame", false,
                              [](Input& in) {
                                  // The key is already up when the frame starts, yet it must read
                                  // as down and held for that one frame, and as released in the
                                  // next.
                                  in.SetKey(Key::Space, true);
                                  in.SetKey(Key::Space, false);
                              },
                              true, true, false, false},
                      Between{"LetGoAndPressedAgainWithinOneFrame", true,
                              [](Input& in) {
                                  // The release in between is what makes the second press new,
                                  // although the key is held at both ends of the gap.
                                  in.SetKey(Key::Space, false);
                                  in.SetKey(Key::Space, true);
                              },
                              true, true, false, true},
                      Between{"PressedAndHeld", false, [](Input& in) { in.SetKey(Key::Space, true); }, true,
                              true, false, true},
                      Between{"StillHeld", true, [](Input&) {}, false, true, false, true},
                      Between{"PressedOnASecondDeviceWhileHeld", true,
                              [](Input& in) { in.SetKey(Key::Space, true); }, false, true, false, true},
                      Between{"Tapped", false, [](Input& in) { in.TapKey(Key::Space); }, true, true, false,
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace scramble::testing
