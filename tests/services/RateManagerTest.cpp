/*
 * Runs ShowRate against the offline review provider and judges the flow by the exact debug-log
 * lines and the recorded answers. One suite injects errors into the request and launch steps and
 * expects a single error name or the two success lines. The other switches off the automatic
 * answer, so it can check when the prompt appears and that the flow waits for AnswerPrompt. In
 * both, the provider is configured before ShowRate starts the flow.
 */
#include "services/RateManager.h"

#include <gtest/gtest.h>

#include "ServiceFixture.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

using Lines = std::vector<std::string>;

class RateManagerTest : public testing::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        UseShipped("Managers/RateManager");
        rate = RateManager::Instance();
        ASSERT_NE(rate, nullptr);
    }
    OfflineReviewProvider& Review() { return sdk->OfflineReview(); }

    RateManager* rate = nullptr;
};

struct FlowCase {
    const char* name;
    // NoError lets a step pass. The launch error counts only when the request succeeds.
    ReviewErrorCode requestError;
    ReviewErrorCode launchError;
    Lines lines;
    /// Whether the prompt ran (and so recorded an answer).
    bool isPrompted;
};

class RateFlowTest : public RateManagerTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(RateFlowTest, TheFlowLogsItsErrorByNameOrItsSuccessAndDoneFlags) {
    const FlowCase& flow = GetParam();
    // Starts from the current configuration and replaces just the two errors, so the other offline
    // settings stay as the fixture made them.
    OfflineReviewConfig config = Review().Config();
    config.requestError = flow.requestError;
    config.launchError = flow.launchError;
    Review().SetConfig(config);

    rate->ShowRate();
    Simulate(0.5f);

    EXPECT_EQ(Log::Lines(), flow.lines);
    EXPECT_EQ(Review().Answers().size(), flow.isPrompted ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, RateFlowTest,
    ::testing::Values(
        FlowCase{"Success", ReviewErrorCode::NoError, ReviewErrorCode::NoError, {"true", "true"}, true},
        FlowCase{"RequestFails",
                 ReviewErrorCode::PlayStoreNotFound,
                 ReviewErrorCode::NoError,
                 {"PlayStoreNotFound"},
                 false},
        // A failed request ends the flow before the launch could fail too.
        FlowCase{"BothFail",
                 ReviewErrorCode::ErrorRequestingFlow,
                 ReviewErrorCode::ErrorLaunchingFlow,
                 {"ErrorRequestingFlow"},
                 false},
        FlowCase{"LaunchFails",
                 ReviewErrorCode::NoError,
                 ReviewErrorCode::ErrorLaunchingFlow,
                 {"ErrorLaunchingFlow"},
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

class RatePromptTest : public RateManagerTest {
protected:
    // ServiceFixture::SetUp calls this while it builds the Sdk, so the setting is in place before
    // the manager under test is created.
    Sdk::Settings MakeSdkSettings() override {
        // A player at the window answers the prompt in their own time.
        Sdk::Settings settings = Sdk::Settings::Headless();
        settings.review.autoAnswer = std::nullopt;
        return settings;
    }
};

TEST_F(RatePromptTest, ThePromptComesATenthOfASecondLaterAndTheFlowWaitsForTheAnswer) {
    rate->ShowRate();
    // The two checks bracket the 0.1 s delay: at 0.05 s the prompt must be absent, and at 0.05 +
    // 0.2 = 0.25 s it must be there.
    Simulate(0.05f);
    EXPECT_FALSE(Review().IsPromptShown());

    Simulate(0.2f);
    ASSERT_TRUE(Review().IsPromptShown());
    Simulate(1.0f);
    EXPECT_TRUE(Log::Lines().empty());

    Review().AnswerPrompt(true);
    // The answer alone logs nothing at once; the flow gets these frames to pick it up and write
    // its two lines.
    Frames(2);
    EXPECT_EQ(Log::Lines(), (Lines{"true", "true"}));
}

}  // namespace
}  // namespace scramble
