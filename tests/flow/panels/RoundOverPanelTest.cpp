// The round-over notice runs what follows the round two seconds after it opens, and then closes.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "flow/panels/RoundOverPanel.h"

namespace scramble {
namespace {

class RoundOverPanelTest : public testing::FlowGame {};

TEST_F(RoundOverPanelTest, TheContinuationRunsAfterTwoSecondsWhileTheNoticeStillShowsThenItCloses) {
    RoundOverPanel* panel = RoundOverPanel::Instance();
    int continued = 0;
    bool shownWhenContinued = false;
    panel->Open([&] {
        ++continued;
        shownWhenContinued = panel->IsActive();
    });
    EXPECT_TRUE(panel->IsActive());
    Simulate(1.95f);
    EXPECT_EQ(continued, 0);
    Simulate(0.1f);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(shownWhenContinued);
    EXPECT_FALSE(panel->IsActive());
}

TEST_F(RoundOverPanelTest, WithoutAContinuationItJustClosesAfterTwoSeconds) {
    RoundOverPanel* panel = RoundOverPanel::Instance();
    panel->Open(nullptr);
    Simulate(2.05f);
    EXPECT_FALSE(panel->IsActive());
}

}  // namespace
}  // namespace scramble
