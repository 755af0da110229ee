/*
 * Answers review requests and launches by callback, for desktop runs and for tests. A caller asks
 * for a token, then passes it back to launch. Callbacks go through Deliver to the main thread,
 * except that of a held launch, which CompleteLaunch runs directly. Empty callbacks are accepted
 * and skipped.
 */
#include "platform/review/ReviewService.h"

#include <utility>

#include "base/Log.h"
#include "platform/Services.h"

namespace platform::review {

std::shared_ptr<IReviewService> DefaultService() { return Installed<IReviewService>(); }

void DesktopReviewService::RequestReviewFlow(std::function<void(ReviewRequestResult)> onDone) {
    ReviewToken token{"desktop-review-" + std::to_string(++_requests)};
    base::LogInfo("[DesktopReview] review flow requested: " + token.id);
    Deliver(Delivery::MainThread, [onDone = std::move(onDone), token] {
        if (onDone) onDone({token, std::nullopt});
    });
}

void DesktopReviewService::LaunchReviewFlow(const ReviewToken& token, std::function<void()> onDone) {
    base::LogInfo("[DesktopReview] review flow launched: " + token.id);
    Deliver(Delivery::MainThread, [onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
}

void ScriptedReviewService::RequestReviewFlow(std::function<void(ReviewRequestResult)> onDone) {
    const int n = ++requests;
    // With failWith unset, the third request yields the token "review-3"; a failed request still
    // uses up its number.
    ReviewRequestResult result;
    if (failWith)
        result.error = *failWith;
    else
        result.token = ReviewToken{"review-" + std::to_string(n)};
    Deliver(Delivery::MainThread, [onDone = std::move(onDone), result = std::move(result)] {
        if (onDone) onDone(result);
    });
}

void ScriptedReviewService::LaunchReviewFlow(const ReviewToken& token, std::function<void()> onDone) {
    launchedTokens.push_back(token.id);
    if (holdLaunch) {
        _heldLaunch = std::move(onDone);
        return;
    }
    Deliver(Delivery::MainThread, [onDone = std::move(onDone)] {
        if (onDone) onDone();
    });
}

bool ScriptedReviewService::CompleteLaunch() {
    // A held launch whose callback was empty also counts as none waiting, so it gives false.
    if (!_heldLaunch) return false;
    auto done = std::move(_heldLaunch);
    // Emptied before the call: a moved-from std::function has an unspecified state, and done() may
    // itself launch and be held again.
    _heldLaunch = nullptr;
    done();
    return true;
}

}  // namespace platform::review
