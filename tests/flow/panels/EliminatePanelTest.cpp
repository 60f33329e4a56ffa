// The eliminated notice: with a continuation it plays the eliminated sound and hands over after two
// seconds; the plain one only shows until the round end.
#include <gtest/gtest.h>

#include "FlowGame.h"
#include "flow/panels/ControlPanel.h"
#include "flow/panels/EliminatePanel.h"
#include "flow/panels/RankPanel.h"
#include "platform/audio/AudioSource.h"
#include "services/AudioManager.h"

namespace scramble {
namespace {

class EliminatePanelTest : public testing::FlowGame {
protected:
    // Counts the one-shots recorded under the clip name "eliminated". The comparison yields 0 or 1
    // and is added straight to the count. Nothing is reset here, so expecting exactly one also
    // means none was played earlier in the test.
    size_t EliminatedSounds() {
        size_t n = 0;
        for (const auto& shot : AudioManager::Instance()->audioSource->OneShots())
            n += shot.clip == "eliminated";
        return n;
    }
};

TEST_F(EliminatePanelTest, WithAContinuationItPlaysTheSoundClosesAfterTwoSecondsAndThenContinues) {
    EnterRound(1, kRace);
    EliminatePanel* panel = EliminatePanel::Instance();
    // Starts as true, the opposite of the expected value, so the later check passes only if the
    // continuation ran and found the panel already closed.
    bool panelOpenWhenContinued = true;
    int continued = 0;
    panel->Open([&] {
        ++continued;
        panelOpenWhenContinued = panel->IsActive();
    });
    EXPECT_EQ(EliminatedSounds(), 1u);
    EXPECT_FALSE(ControlPanel::Instance()->IsActive());
    EXPECT_FALSE(RankPanel::Instance()->IsActive());
    // The two steps straddle the two-second mark: nothing may have happened at 1.95 s, and at 2.05
    // s the continuation must have run exactly once.
    Simulate(1.95f);
    EXPECT_EQ(continued, 0);
    Simulate(0.1f);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(panelOpenWhenContinued);
    EXPECT_FALSE(panel->IsActive());
}

TEST_F(EliminatePanelTest, ThePlainNoticeIsSilentAndStays) {
    EnterRound(1, kElimination);
    EliminatePanel::Instance()->Open();
    Simulate(0.5f);
    EXPECT_EQ(EliminatedSounds(), 0u);
    EXPECT_TRUE(EliminatePanel::Instance()->IsActive());
}

}  // namespace
}  // namespace scramble
