// The round counter: qualifiers or drop-outs against the quota, and the stage timer's text.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "flow/StageManager.h"
#include "flow/panels/RankPanel.h"

namespace scramble {
namespace {

class RankPanelTest : public testing::FlowGame {
protected:
    RankPanel& counter() { return *RankPanel::Instance(); }
    // The frame is the label's parent object, so the parent's own flag is read and not that of the
    // text.
    static bool FrameShown(const Ref<TextLabel>& text) {
        return text->GetTransform().Parent()->Object().ActiveSelf();
    }
};

struct TimeCase {
    float timer;
    const char* text;
};

TEST_F(RankPanelTest, TheTimerReadsMinutesAndTwoDigitSecondsTruncatedTowardZero) {
    // The fraction is dropped first: 75.9 becomes 75, which is 1 minute and 15 seconds. Negative
    // times keep the sign in both parts, so -75.9 reads "-1:-15", and the sign comes on top of the
    // two digits, as in "0:-01" for -1.5.
    const TimeCase table[] = {{75.9f, "1:15"},   {9.5f, "0:09"}, {60.0f, "1:00"},  {59.99f, "0:59"},
                              {600.0f, "10:00"}, {0.0f, "0:00"}, {-1.5f, "0:-01"}, {-75.9f, "-1:-15"}};
    for (const TimeCase& row : table) {
        // The timer is set and the text updated by direct calls with no frame run in between, so
        // the value cannot move before it is read.
        StageManager::Instance()->timer = row.timer;
        counter().TimeUpdate();
        EXPECT_EQ(counter().timerText->text, row.text) << "timer " << row.timer;
    }
}

TEST_F(RankPanelTest, ARaceInRoundTwoStartsAtZeroOfTenWithTheDropOutFrameHidden) {
    EnterRound(2, kRace);
    EXPECT_EQ(counter().qualifiedText->text, "0 / 10");
    EXPECT_TRUE(FrameShown(counter().qualifiedText));
    EXPECT_FALSE(FrameShown(counter().eliminateText));
    BotsArrive(3);
    EXPECT_EQ(counter().qualifiedText->text, "3 / 10");
}

TEST_F(RankPanelTest, AnEliminationFinalCountsFromZeroToNineOfNine) {
    // The final has the ten contestants who qualified in round two, so nine drop-outs leave one
    // winner.
    EnterRound(3, kElimination);
    EXPECT_EQ(counter().eliminateText->text, "0 / 9");
    EXPECT_TRUE(FrameShown(counter().eliminateText));
    EXPECT_FALSE(FrameShown(counter().qualifiedText));
    BotsDropOut(9);
    EXPECT_EQ(counter().eliminateText->text, "9 / 9");
}

TEST_F(RankPanelTest, ATimedStageShowsItsTimeFromTheStageStart) {
    EnterRound(1, kTimedRace);
    EXPECT_TRUE(counter().timerText->Object().ActiveSelf());
    // The half second keeps the reading away from a whole second: with the fraction dropped,
    // anything from 55 up to just under 56 reads "0:55".
    Simulate(0.5f);
    EXPECT_EQ(counter().timerText->text, "0:55") << "the count-down's four seconds are counted too";
}

}  // namespace
}  // namespace scramble
