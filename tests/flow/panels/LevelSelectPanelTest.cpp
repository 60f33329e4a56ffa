// The stage announcement: the drawn stage's name and picture for five seconds, then the stage start.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "flow/StageManager.h"
#include "flow/panels/CountdownPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "platform/audio/AudioSource.h"
#include "services/AudioManager.h"

namespace scramble {
namespace {

class LevelSelectPanelTest : public testing::FlowGame {};

TEST_F(LevelSelectPanelTest, TheAnnouncementShowsTheDrawnStageForFiveSecondsAndThenStartsIt) {
    UseStageEverywhere(kTimedRace);
    // Bots are created directly, which gives the full field of 30 with the player without going
    // through the joining screen.
    EnemyManager::Instance()->CreateEnemies(29);
    LevelSelectPanel* panel = LevelSelectPanel::Instance();
    panel->StartLevel();
    double opened = Now();
    StageManager* stages = StageManager::Instance();
    EXPECT_TRUE(panel->IsActive());
    EXPECT_EQ(panel->stageNameText->text, "Sprinting Doors");
    EXPECT_EQ(panel->stageImage->sprite.id, "Stages/Sprinting Doors");
    EXPECT_EQ(AudioManager::Instance()->audioSource->clip.id, "play");
    // The stage object already exists during the announcement but stays inactive; the check after
    // the wait shows that it is switched on only when the panel has gone.
    EXPECT_FALSE(stages->currentStageObject->Object().ActiveSelf());

    ASSERT_TRUE(RunUntil([&] { return !panel->IsActive(); }, 6));
    // The six seconds above are only an upper limit for the wait. The real duration is checked
    // here, with one and a half frames of tolerance because time advances in frames.
    EXPECT_NEAR(Now() - opened, 5.0, 1.5 * kFrame);
    EXPECT_TRUE(stages->currentStageObject->Object().ActiveSelf());
    EXPECT_TRUE(CountdownPanel::Instance()->IsActive());
}

}  // namespace
}  // namespace scramble
