#pragma once
// The store's in-app review flow, as the game uses it: a request that yields
// a review token or an error, then a launch with that token that completes
// without a result the game reads.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::review {

struct ReviewToken {
    std::string id;
};

// Exactly one of `token` and `error` is set.
struct ReviewRequestResult {
    std::optional<ReviewToken> token;
    std::optional<std::string> error;
};

class IReviewService {
public:
    virtual ~IReviewService() = default;
    virtual void RequestReviewFlow(std::function<void(ReviewRequestResult)> onDone) = 0;
    virtual void LaunchReviewFlow(const ReviewToken& token, std::function<void()> onDone) = 0;
};

std::shared_ptr<IReviewService> DefaultService();

// Desktop stand-in: every request succeeds at the next main-queue drain; the
// launch "shows" nothing and completes at the next drain. Each step is logged.
class DesktopReviewService : public IReviewService {
public:
    void RequestReviewFlow(std::function<void(ReviewRequestResult)> onDone) override;
    void LaunchReviewFlow(const ReviewToken& token, std::function<void()> onDone) override;

private:
    int _requests = 0;
};

// Test stand-in: answers at the next drain with a token, or with `failWith`
// when set; records the calls. With `holdLaunch` the launch waits for
// CompleteLaunch.
class ScriptedReviewService : public IReviewService {
public:
    std::optional<std::string> failWith;
    bool holdLaunch = false;
    int requests = 0;
    std::vector<std::string> launchedTokens;

    void RequestReviewFlow(std::function<void(ReviewRequestResult)> onDone) override;
    void LaunchReviewFlow(const ReviewToken& token, std::function<void()> onDone) override;
    // Completes a held launch; false when none waits.
    bool CompleteLaunch();

private:
    std::function<void()> _heldLaunch;
};

}  // namespace platform::review
