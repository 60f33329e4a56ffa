/*
 * Asks the platform's review service for a prompt and then shows it, turning two callbacks into
 * waits of one sequence. At each step the callback owns a share of an outcome record, fills it and
 * sets isDone, which the sequence polls. The launch uses the info delivered by the request, so the
 * steps cannot be swapped. An error at either step is logged by name and ends the sequence.
 */
#include "services/RateManager.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/sdk/Sdk.h"

namespace scramble {

namespace {

// What an operation's callback hands to the waiting sequence. Shared, because the callback may run
// after the sequence (and the manager) have gone.
struct RequestOutcome {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;
};

struct LaunchOutcome {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    bool isSuccessful = false;
    // The callback's own isDone argument, kept apart from isDone above, which only says that the
    // callback has come.
    bool isFlowDone = false;
};

std::string BoolText(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void RateManager::ShowRate() {
    StartSequence(ShowRateAsync());
}

Sequence RateManager::ShowRateAsync() {
    co_await Seconds{0.1f};
    Sdk* sdk = Sdk::Current();
    if (!sdk) {
        Log::Diag("review", "no SDK in this run: no review prompt");
        co_return;
    }
    ReviewProvider& review = sdk->Review();

    auto request = std::make_shared<RequestOutcome>();
    review.RequestReviewFlow([request](ReviewErrorCode error, std::optional<ReviewInfo> info) {
        *request = {true, error, std::move(info)};
    });
    // The condition holds a raw pointer because the sequence's own shared_ptr keeps the outcome
    // alive while it waits.
    co_await WaitUntil{[request = request.get()] { return request->isDone; }};
    if (request->error != ReviewErrorCode::NoError) {
        Log::Write(ReviewErrorCodeName(request->error));
        co_return;
    }

    auto launch = std::make_shared<LaunchOutcome>();
    // A request that reports no error but brings no info still launches, with a default
    // ReviewInfo.
    review.LaunchReviewFlow(request->info.value_or(ReviewInfo{}),
                            [launch](ReviewErrorCode error, bool isSuccessful, bool isDone) {
                                *launch = {true, error, isSuccessful, isDone};
                            });
    co_await WaitUntil{[launch = launch.get()] { return launch->isDone; }};
    if (launch->error != ReviewErrorCode::NoError) {
        Log::Write(ReviewErrorCodeName(launch->error));
        co_return;
    }
    Log::Write(BoolText(launch->isSuccessful));
    Log::Write(BoolText(launch->isFlowDone));
}

void RateManager::Register(ComponentRegistry& registry) {
    registry.Register<RateManager>("RateManager");
}

}  // namespace scramble
