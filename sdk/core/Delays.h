#pragma once
// Waits of the login (its retry back-off, the pause after a forced logout).
// Real time by default; tests install a clock of their own so nothing sleeps.
#include <chrono>
#include <functional>

#include "base/Task.h"

namespace AuthClient {

class Delays {
public:
    using Provider = std::function<base::Task<void>(std::chrono::milliseconds)>;
    // A task that completes once `delay` has passed; its awaiter resumes through
    // its own scheduler as usual.
    static base::Task<void> Wait(std::chrono::milliseconds delay);
    // Installs a provider and returns the previous one; an empty one means real time.
    static Provider SetProvider(Provider provider);
};

}  // namespace AuthClient
