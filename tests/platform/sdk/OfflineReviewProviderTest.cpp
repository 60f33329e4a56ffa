#include "platform/sdk/OfflineReviewProvider.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "support/CaseName.h"

namespace scramble {
namespace {

using testing::PrintTo;  // a failing case prints as its row's name

using Lines = std::vector<std::string>;

std::string Flag(bool value) {
    return value ? "true" : "false";
}

// The game's flow: request, stop on an error, launch with what the request gave, stop on an error,
// report the flags. Each step writes one line.
void RunFlow(ReviewProvider& provider, Lines& lines) {
    provider.RequestReviewFlow([&](ReviewErrorCode error, std::optional<ReviewInfo> info) {
        lines.push_back("request " + std::string(ReviewErrorCodeName(error)));
        if (error != ReviewErrorCode::NoError) {
            EXPECT_FALSE(info.has_value());
            return;
        }
        ASSERT_TRUE(info.has_value());
        provider.LaunchReviewFlow(*info, [&](ReviewErrorCode launchError, bool isSuccessful, bool isDone) {
            lines.push_back("launch " + std::string(ReviewErrorCodeName(launchError)) + " " +
                            Flag(isSuccessful) + " " + Flag(isDone));
        });
    });
}

struct FlowCase {
    const char* name;
    OfflineReviewConfig config;
    /// The player's answer on the prompt; empty when the prompt must not appear.
    std::optional<bool> answer;
    Lines lines;
    std::vector<bool> answers;
};

// Names the row in failure messages instead of dumping its bytes.
const FlowCase kFlows[] = {
    {"PlayerRates", {}, true, {"request NoError", "launch NoError true true"}, {true}},
    // A store never tells whether the player rated, so declining looks the same to the game.
    {"PlayerDeclines", {}, false, {"request NoError", "launch NoError true true"}, {false}},
    {"NoStore", {.requestError = ReviewErrorCode::PlayStoreNotFound}, {}, {"request PlayStoreNotFound"}, {}},
    {"RequestFails",
     {.requestError = ReviewErrorCode::ErrorRequestingFlow},
     {},
     {"request ErrorRequestingFlow"},
     {}},
    {"LaunchFails",
     {.launchError = ReviewErrorCode::ErrorLaunchingFlow},
     {},
     {"request NoError", "launch ErrorLaunchingFlow false true"},
     {}},
    {"UnknownFailure", {.requestError = ReviewErrorCode::Unknown}, {}, {"request Unknown"}, {}},
    {"HeadlessAnswersByItself",
     {.autoAnswer = true},
     {},
     {"request NoError", "launch NoError true true"},
     {true}},
};

class ReviewFlow : public ::testing::TestWithParam<FlowCase> {
protected:
    void SetUp() override { Log::SetEcho(false); }
};

TEST_P(ReviewFlow, EndsAsThePromptAndTheConfiguredFailuresSay) {
    const FlowCase& row = GetParam();
    MainThreadQueue queue;
    OfflineReviewProvider provider(queue, row.config);
    Lines lines;

    RunFlow(provider, lines);
    EXPECT_TRUE(lines.empty()) << "a callback ran inside the call that started it";
    // Enough frames for every step, answering the prompt whenever it is up.
    for (int frame = 0; frame < 5; ++frame) {
        queue.Drain();
        if (provider.IsPromptShown()) {
            ASSERT_TRUE(row.answer.has_value()) << "the prompt appeared";
            provider.AnswerPrompt(*row.answer);
        }
    }

    EXPECT_EQ(lines, row.lines);
    EXPECT_EQ(provider.Answers(), row.answers);
    EXPECT_FALSE(provider.IsPromptShown());
}

INSTANTIATE_TEST_SUITE_P(Sdk, ReviewFlow, ::testing::ValuesIn(kFlows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OfflineReviewProvider, ASecondLaunchWhileThePromptIsUpFailsAndTheFirstStillCompletes) {
    Log::SetEcho(false);
    MainThreadQueue queue;
    OfflineReviewProvider provider(queue);
    Lines lines;
    auto launch = [&](std::string who) {
        provider.LaunchReviewFlow(ReviewInfo{}, [&lines, who](ReviewErrorCode error, bool isSuccessful,
                                                              bool) {
            lines.push_back(who + " " + std::string(ReviewErrorCodeName(error)) + " " + Flag(isSuccessful));
        });
    };

    launch("first");
    launch("second");
    queue.Drain();
    ASSERT_TRUE(provider.IsPromptShown());
    provider.AnswerPrompt(true);
    provider.AnswerPrompt(false);
    queue.Drain();

    EXPECT_EQ(lines, (Lines{"second ErrorLaunchingFlow false", "first NoError true"}));
    EXPECT_EQ(provider.Answers(), std::vector<bool>{true});
}

}  // namespace
}  // namespace scramble
