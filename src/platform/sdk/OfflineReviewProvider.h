#pragma once
// The review flow of the desktop build: an in-game prompt. A request completes at the next drain; a
// launch puts the prompt up for the window to draw, and the player's answer completes it at the
// following drain. Frame thread only.
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/sdk/OfflineReviewConfig.h"
#include "platform/sdk/ReviewProvider.h"

namespace scramble {

class OfflineReviewProvider final : public ReviewProvider {
public:
    /// `queue` is the one the frame drains; it must outlive every callback posted to it.
    explicit OfflineReviewProvider(MainThreadQueue& queue, OfflineReviewConfig config = {});

    void RequestReviewFlow(RequestDone done) override;
    /// Shows the prompt. A launch while the prompt is already up fails with ErrorLaunchingFlow and
    /// leaves the first one waiting for its answer.
    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override;

    const OfflineReviewConfig& Config() const { return config; }
    void SetConfig(OfflineReviewConfig newConfig) { config = newConfig; }

    /// True while the prompt waits for an answer; the window draws it.
    bool IsPromptShown() const { return pending != nullptr; }
    /// The prompt's buttons: `rated` for "rate now", false for "not now". Does nothing without a prompt.
    void AnswerPrompt(bool rated);
    /// Every answer given so far, oldest first (true: rated).
    const std::vector<bool>& Answers() const { return answers; }

private:
    void Complete(LaunchDone done, bool rated);

    // Configuration
    MainThreadQueue& queue;
    OfflineReviewConfig config;

    // Live state
    LaunchDone pending;
    std::vector<bool> answers;
};

}  // namespace scramble
