// The count-down: 3, 2, 1 (whole seconds, halves away from zero), 0 in the last half second, then
// "GO!" for a second before the contestants are released.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "flow/StageManager.h"
#include "flow/panels/CountdownPanel.h"
#include "flow/panels/LevelSelectPanel.h"

namespace scramble {
namespace {

class CountdownPanelTest : public testing::FlowGame {
protected:
    /// Runs a first round's announcement to the moment the count-down opens.
    void OpenCountdown() {
        UseStageEverywhere(kRace);
        EnemyManager::Instance()->CreateEnemies(29);
        LevelSelectPanel::Instance()->StartLevel();
        ASSERT_TRUE(RunUntil([] { return CountdownPanel::Instance()->IsActive(); }, 6));
        openedAt = Now();
    }
    std::string Figure() { return CountdownPanel::Instance()->timerText->text; }
    double openedAt = 0;
};

TEST_F(CountdownPanelTest, TheFirstFrameShowsThree) {
    OpenCountdown();
    Frame();
    EXPECT_EQ(Figure(), "3");
}

TEST_F(CountdownPanelTest, TheNextRoundsCountDownOpensOnThreeAndNotOnTheLastGo) {
    OpenCountdown();
    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 5));
    ASSERT_EQ(Figure(), "GO!");
    StageManager::Instance()->stageDict[2] = {TemplateRef{kOtherRace}};
    StageManager::Instance()->DestroyStage();
    LevelSelectPanel::Instance()->NextLevel();
    // Checked at the end of the frame in which it opened: what that frame shows.
    ASSERT_TRUE(RunUntil([] { return CountdownPanel::Instance()->IsActive(); }, 6));
    EXPECT_EQ(Figure(), "3");
}

struct FigureCase {
    double after;
    const char* figure;
};

TEST_F(CountdownPanelTest, TheFigureFollowsTheTimeLeftRoundedHalfAwayFromZero) {
    const FigureCase table[] = {{0.40, "3"}, {0.60, "2"}, {1.40, "2"},   {1.60, "1"},  {2.40, "1"},
                                {2.60, "0"}, {2.95, "0"}, {3.05, "GO!"}, {3.90, "GO!"}};
    OpenCountdown();
    for (const FigureCase& row : table) {
        Simulate(float(openedAt + row.after - Now()));
        EXPECT_EQ(Figure(), row.figure) << "at " << row.after << " s";
        EXPECT_FALSE(StageManager::Instance()->hasStarted) << "at " << row.after << " s";
    }
}

TEST_F(CountdownPanelTest, TheContestantsAreReleasedASecondAfterGo) {
    OpenCountdown();
    ASSERT_TRUE(RunUntil([&] { return Figure() == "GO!"; }, 4));
    double go = Now();
    EXPECT_NEAR(go - openedAt, 3.0, 1.5 * kFrame);
    ASSERT_TRUE(RunUntil([] { return StageManager::Instance()->hasStarted; }, 2));
    EXPECT_NEAR(Now() - go, 1.0, 1.5 * kFrame);
    EXPECT_FALSE(CountdownPanel::Instance()->IsActive());
    EXPECT_FALSE(CountdownPanel::Instance()->isCountdown);
}

}  // namespace
}  // namespace scramble
