/*
 * Turns a delay into a task, taken from the current core context's provider if one is set,
 * otherwise completed by a detached sleeping thread.
 */
#include "sdk/core/Delays.h"

#include <thread>

#include "sdk/core/CoreContext.h"

namespace AuthClient {

namespace {
base::Task<void> RealTimeDelay(std::chrono::milliseconds delay) {
    base::TaskCompletionSource<void> tcs;
    // The thread keeps its own copy of tcs because this function returns first.
    std::thread([tcs, delay]() mutable {
        std::this_thread::sleep_for(delay);
        tcs.TrySetResult();
    }).detach();
    return tcs.Task();
}
}  // namespace

base::Task<void> Delays::Wait(std::chrono::milliseconds delay) {
    const auto& provider = Tavro::Api::Core::CoreContext::Current().delays;
    return provider ? provider(delay) : RealTimeDelay(delay);
}

}  // namespace AuthClient
