// The joining screen fills the field of 30 in random batches and then announces the first round.
#include <gtest/gtest.h>

#include <regex>

#include "FlowGame.h"
#include "bots/EnemyManager.h"
#include "flow/panels/JoiningPanel.h"
#include "flow/panels/LevelSelectPanel.h"
#include "shell/GameManager.h"

namespace scramble {
namespace {

// One change of the joining text: the text itself, the seconds since the screen opened, and the
// number of bots present when the change was noticed.
struct Shown {
    std::string text;
    double at;
    size_t bots;
};

class JoiningPanelTest : public testing::FlowGame, public ::testing::WithParamInterface<uint64_t> {
protected:
    // Passes the parameter on as the fixture's seed, so every test here is repeated for each
    // listed seed.
    uint64_t Seed() const override { return GetParam(); }

    /// Opens the joining screen and records every text it shows until the announcement opens.
    std::vector<Shown> Join() {
        UseStageEverywhere(kRace);
        JoiningPanel* panel = JoiningPanel::Instance();
        panel->Open();
        openedAt = Now();
        lookShownAtOpen = panel->lookPlayerObject->ActiveSelf();
        // The first entry is the text at the moment of opening. It also keeps the list from being
        // empty, so the condition below can compare with the last entry from its first call.
        std::vector<Shown> shown = {{panel->joinText->text, 0, Roster()}};
        RunUntil(
            [&] {
                // The condition doubles as a recorder: it adds an entry only when the text differs
                // from the last one, so a text that stays up for many frames is stored once.
                if (panel->joinText->text != shown.back().text)
                    shown.push_back({panel->joinText->text, Now() - openedAt, Roster()});
                // Sampled while the first count is the latest text, which leaves the last reading
                // taken before the next batch.
                if (shown.size() == 2) lookShownAtFirstCount = panel->lookPlayerObject->ActiveSelf();
                return LevelSelectPanel::Instance()->IsActive();
            },
            120);
        closedAt = Now() - openedAt;
        return shown;
    }
    static size_t Roster() { return EnemyManager::Instance()->enemyList.size(); }
    /// The joined count of a text, or -1 when it is not a count.
    static int CountOf(const std::string& text, bool& joining) {
        // The whole text must match. "<size=60>12 / 30</size>" followed by a line break and
        // "Joining" gives 12 with joining true; without the second line joining is false. On a
        // mismatch joining is left as the caller set it.
        static const std::regex count(R"(<size=60>(\d+) / 30</size>(\nJoining)?)");
        std::smatch m;
        if (!std::regex_match(text, m, count)) return -1;
        joining = m[2].matched;
        return std::stoi(m[1]);
    }

    double openedAt = 0, closedAt = 0;
    // Both flags start opposite to what the test expects, so neither check can pass without a
    // reading having been taken.
    bool lookShownAtOpen = false, lookShownAtFirstCount = true;
};

TEST_P(JoiningPanelTest, TheFieldFillsInBatchesUpToThirtyAndTheLastCountHasNoJoiningLine) {
    std::vector<Shown> shown = Join();
    // At least the opening text and two counts are needed, because the tests compare neighbouring
    // entries.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "");
    EXPECT_TRUE(lookShownAtOpen);
    EXPECT_FALSE(lookShownAtFirstCount);

    int previous = 0;
    for (size_t i = 1; i < shown.size(); ++i) {
        bool joining = false;
        int n = CountOf(shown[i].text, joining);
        // Counts must strictly rise. A text that is not a count gives -1 and fails here too, since
        // previous is never below 0.
        ASSERT_GT(n, previous) << "text " << i << ": " << shown[i].text;
        if (i == 1) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 17);
            EXPECT_GE(shown[i].at, 2.0);
            // The upper limit has a frame to spare because a change is noticed only when the
            // condition next runs.
            EXPECT_LE(shown[i].at, 5.0 + kFrame);
        } else {
            EXPECT_LE(n - previous, 5) << "a batch adds 1 to 5";
        }
        // A text of 30 / 30 therefore goes with 29 bots in the list.
        EXPECT_EQ(shown[i].bots, size_t(n - 1)) << "the player is one of the joined";
        EXPECT_EQ(joining, n != 30) << shown[i].text;
        previous = n;
    }
    EXPECT_EQ(shown.back().text, "<size=60>30 / 30</size>");
    EXPECT_EQ(Roster(), 29u);
    EXPECT_GE(closedAt - shown.back().at, 2.0);
    EXPECT_LE(closedAt - shown.back().at, 4.0 + 2 * kFrame);
    EXPECT_FALSE(JoiningPanel::Instance()->IsActive());
}

TEST_P(JoiningPanelTest, WithTheTestSwitchOnlyTheBatchWaitsShorten) {
    GameManager::Existing()->isTesting = true;
    std::vector<Shown> shown = Join();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_GE(shown[1].at, 2.0) << "the first wait is not shortened";
    // Starts at 2 because the gap between entries 0 and 1 is the first wait, which the switch
    // leaves alone.
    for (size_t i = 2; i < shown.size(); ++i)
        EXPECT_NEAR(shown[i].at - shown[i - 1].at, 0.05, 1.5 * kFrame) << "batch " << i;
    EXPECT_GE(closedAt - shown.back().at, 2.0) << "the final wait is not shortened";
}

INSTANTIATE_TEST_SUITE_P(Seeds, JoiningPanelTest, ::testing::Values(1u, 7u, 42u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
}  // namespace scramble
