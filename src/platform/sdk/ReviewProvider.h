#pragma once
// The app store's in-app review flow as the game uses it: request the flow, then launch it with what
// the request gave. Both are asynchronous; their callbacks run on the frame thread, never inside the
// call that started them.
#include <functional>
#include <optional>

#include "platform/sdk/ReviewErrorCode.h"
#include "platform/sdk/ReviewInfo.h"

namespace scramble {

class ReviewProvider {
public:
    /// `info` is present exactly when `error` is NoError.
    using RequestDone = std::function<void(ReviewErrorCode error, std::optional<ReviewInfo> info)>;
    /// Mirrors the store's operation flags: `isSuccessful` means the flow ran without error (a store
    /// never says whether the player actually rated); `isDone` is true once it has ended.
    using LaunchDone = std::function<void(ReviewErrorCode error, bool isSuccessful, bool isDone)>;

    virtual ~ReviewProvider() = default;

    virtual void RequestReviewFlow(RequestDone done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) = 0;
};

}  // namespace scramble
