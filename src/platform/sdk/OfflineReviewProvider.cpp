/*
 * Turns review requests and launches into callbacks posted to the frame queue, with outcomes taken
 * from the configuration. A launch fails, is answered straight from autoAnswer, or parks its
 * callback in pending until AnswerPrompt hands it to Complete.
 */
#include "platform/sdk/OfflineReviewProvider.h"

#include <utility>

#include "platform/core/Log.h"

namespace scramble {

// Callbacks are posted with their arguments only, never with `this`, so that a provider released
// before the frame drains leaves nothing dangling behind.

OfflineReviewProvider::OfflineReviewProvider(MainThreadQueue& queue, OfflineReviewConfig config)
    : queue(queue), config(config) {}

void OfflineReviewProvider::RequestReviewFlow(RequestDone done) {
    // Copied now, so a SetConfig before the drain cannot change this request's outcome.
    ReviewErrorCode error = config.requestError;
    queue.Post([done = std::move(done), error] {
        if (error == ReviewErrorCode::NoError)
            done(error, ReviewInfo{});
        else
            done(error, std::nullopt);
    });
}

void OfflineReviewProvider::LaunchReviewFlow(const ReviewInfo&, LaunchDone done) {
    ReviewErrorCode error = config.launchError;
    // A configured error wins over the busy one; neither touches pending, so the first launch
    // keeps its callback.
    if (error == ReviewErrorCode::NoError && pending) error = ReviewErrorCode::ErrorLaunchingFlow;
    if (error != ReviewErrorCode::NoError) {
        queue.Post([done = std::move(done), error] { done(error, false, true); });
        return;
    }
    if (config.autoAnswer) {
        Complete(std::move(done), *config.autoAnswer);
        return;
    }
    pending = std::move(done);
}

void OfflineReviewProvider::AnswerPrompt(bool rated) {
    if (!pending) return;
    // The exchange empties pending before completion, so a second press finds no prompt.
    Complete(std::exchange(pending, nullptr), rated);
}

void OfflineReviewProvider::Complete(LaunchDone done, bool rated) {
    answers.push_back(rated);
    Log::Diag("review", rated ? "player rated the game" : "player declined to rate");
    queue.Post([done = std::move(done)] { done(ReviewErrorCode::NoError, true, true); });
}

}  // namespace scramble
