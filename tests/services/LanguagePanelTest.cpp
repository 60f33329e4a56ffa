/*
 * Checks how the panel's Open branches on the saved "country" preference: with none it shows
 * itself and waits for a choice, and with one it stays hidden and starts the review flow through
 * RateManager. The tests press the buttons of the shipped layout and read the outcome from the
 * preferences and the debug log. The review logs its lines only as simulated time passes, so
 * Simulate has to run before ReviewRan is asked.
 */
#include "services/LanguagePanel.h"

#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "platform/ui/Button.h"
#include "services/RateManager.h"

namespace scramble {
namespace {

using Lines = std::vector<std::string>;

class LanguagePanelTest : public testing::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseShipped("Managers/RateManager");
        UseShipped("Panels/LanguagePanel");
        panel = LanguagePanel::Instance();
        ASSERT_NE(panel, nullptr);
    }
    /// The region button of the shipped layout that passes `region`.
    Button* RegionButton(const std::string& region) {
        // Buttons are looked up by object name, so a renamed or moved region object gives null
        // here and the caller has to check for it.
        Transform* button = panel->GetTransform().Find("Card/Regions/" + region);
        return button ? button->Object().GetComponent<Button>() : nullptr;
    }
    /// Whether the review flow has run to its outcome lines.
    bool ReviewRan() { return Log::Lines() == Lines{"true", "true"}; }

    LanguagePanel* panel = nullptr;
};

TEST_F(LanguagePanelTest, WithNoRegionSavedOpeningShowsThePanelAndRequestsNoReview) {
    EXPECT_FALSE(panel->IsActive());
    panel->Open();
    EXPECT_TRUE(panel->IsActive());
    Simulate(0.5f);
    EXPECT_TRUE(Log::Lines().empty());
    // Existing looks the manager up without making it; Instance would create one and defeat the
    // check.
    EXPECT_EQ(RateManager::Existing(), nullptr);
}

TEST_F(LanguagePanelTest, TheFirstChoiceSavesTheRegionRequestsTheReviewAndClosesThePanel) {
    panel->Open();
    Button* germany = RegionButton("DE");
    ASSERT_NE(germany, nullptr);

    germany->Click();

    EXPECT_EQ(prefs->GetString("country", ""), "DE");
    EXPECT_FALSE(panel->IsActive());
    ASSERT_NE(RateManager::Existing(), nullptr);
    // No frame has run since the click, so the review must have been started within the click
    // itself.
    EXPECT_EQ(RateManager::Existing()->RunningSequences(), 1u);
    Simulate(0.5f);
    EXPECT_TRUE(ReviewRan());
}

TEST_F(LanguagePanelTest, EveryRegionButtonOfTheLayoutPassesItsOwnRegion) {
    Transform* regions = panel->GetTransform().Find("Card/Regions");
    ASSERT_NE(regions, nullptr);
    ASSERT_GT(regions->ChildCount(), 0u);
    for (size_t i = 0; i < regions->ChildCount(); ++i) {
        SceneObject& button = regions->GetChild(i)->Object();
        // Drops the choice saved in the previous round, because Open skips the panel once a region
        // is saved.
        prefs->SetString("country", "");
        panel->Open();
        button.GetComponent<Button>()->Click();
        EXPECT_EQ(prefs->GetString("country", ""), button.name);
    }
}

TEST_F(LanguagePanelTest, WithARegionSavedLaterOpeningsGoStraightToTheReview) {
    prefs->SetString("country", "FR");

    panel->Open();

    EXPECT_FALSE(panel->IsActive());
    Simulate(0.5f);
    EXPECT_TRUE(ReviewRan());
    EXPECT_EQ(prefs->GetString("country", ""), "FR");
}

}  // namespace
}  // namespace scramble
