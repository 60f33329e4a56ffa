#pragma once
#include <optional>

#include "platform/sdk/ReviewErrorCode.h"

namespace scramble {

/// How the offline review prompt behaves; changes apply to operations started afterwards.
struct OfflineReviewConfig {
    /// Outcome of every request; anything but NoError fails it.
    ReviewErrorCode requestError = ReviewErrorCode::NoError;
    /// Outcome of every launch; anything but NoError fails it without showing the prompt.
    ReviewErrorCode launchError = ReviewErrorCode::NoError;
    /// For headless runs: the answer given at once instead of showing the prompt (true: rated).
    std::optional<bool> autoAnswer = std::nullopt;
};

}  // namespace scramble
