#pragma once
#include <string_view>

namespace scramble {

/// How a review operation ended. NoError is the only success.
enum class ReviewErrorCode {
    NoError,
    /// No app store to review in.
    PlayStoreNotFound,
    ErrorRequestingFlow,
    ErrorLaunchingFlow,
    Unknown,
};

/// The code's name as the game writes it to the debug log ("NoError", "ErrorRequestingFlow", ...).
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

}  // namespace scramble
