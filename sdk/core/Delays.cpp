#include "sdk/core/Delays.h"

#include <mutex>
#include <thread>

namespace AuthClient {

namespace {
std::mutex g_mutex;
Delays::Provider g_provider;

base::Task<void> RealTimeDelay(std::chrono::milliseconds delay) {
    base::TaskCompletionSource<void> tcs;
    std::thread([tcs, delay]() mutable {
        std::this_thread::sleep_for(delay);
        tcs.TrySetResult();
    }).detach();
    return tcs.Task();
}
}  // namespace

base::Task<void> Delays::Wait(std::chrono::milliseconds delay) {
    Provider provider;
    {
        std::lock_guard lock(g_mutex);
        provider = g_provider;
    }
    return provider ? provider(delay) : RealTimeDelay(delay);
}

Delays::Provider Delays::SetProvider(Provider provider) {
    std::lock_guard lock(g_mutex);
    std::swap(provider, g_provider);
    return provider;
}

}  // namespace AuthClient
