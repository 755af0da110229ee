/*
 * Completes initialisation through a callback delivered on the main thread, for desktop runs and
 * for tests. Neither service keeps or calls the hide-game callback.
 */
#include "platform/social/SocialService.h"

#include "base/Log.h"
#include "platform/Services.h"

namespace platform::social {

std::shared_ptr<ISocialService> DefaultService() { return Installed<ISocialService>(); }

void DesktopSocialService::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    base::LogInfo("[DesktopSocial] initialising");
    Deliver(Delivery::MainThread, [this, onInitComplete] {
        // Set before the callback, so IsInitialized() is already true inside it.
        _initialized = true;
        base::LogInfo("[DesktopSocial] initialised");
        if (onInitComplete) onInitComplete();
    });
}

void DesktopSocialService::ActivateApp() { base::LogInfo("[DesktopSocial] app activated"); }

void ScriptedSocialService::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    ++initCalls;
    Deliver(Delivery::MainThread, [this, onInitComplete] {
        // Read at delivery, so a test can still set failInitialization after calling Init.
        if (!failInitialization) initialized = true;
        if (onInitComplete) onInitComplete();
    });
}

}  // namespace platform::social
