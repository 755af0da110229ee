#pragma once
// Waits of the login (its retry back-off, the pause after a forced logout).
// Real time unless the core context was made with waits of its own, so that a
// test's login never sleeps.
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
};

}  // namespace AuthClient
