#pragma once
// Every outside service at once: the desktop stand-ins for the runner, the
// scripted ones for tests that start the whole game.
#include <filesystem>
#include <memory>

#include "platform/ads/ScriptedAdService.h"
#include "platform/analytics/ScriptedAnalyticsService.h"
#include "platform/attribution/ScriptedAttributionService.h"
#include "platform/clock/DeviceClock.h"
#include "platform/links/LinkOpener.h"
#include "platform/notifications/NotificationService.h"
#include "platform/review/ReviewService.h"
#include "platform/social/SocialService.h"
#include "platform/store/ScriptedStoreService.h"

namespace engine {
struct Settings;
}

namespace platform {

// Installs the desktop stand-ins in the current world: remote configuration and
// analytics in `dataDir`, attribution from the settings, ads, the store with
// the catalogue file `storeCatalogue`, social, notifications, the in-app
// review and the link opener.
void InstallDesktopStandIns(const std::filesystem::path& dataDir, const std::filesystem::path& storeCatalogue,
                            const engine::Settings& settings);

struct ScriptedStandIns {
    std::shared_ptr<analytics::ScriptedAnalyticsService> analytics =
        std::make_shared<analytics::ScriptedAnalyticsService>();
    std::shared_ptr<attribution::ScriptedAttributionService> attribution =
        std::make_shared<attribution::ScriptedAttributionService>();
    std::shared_ptr<ads::ScriptedAdService> ads = std::make_shared<ads::ScriptedAdService>();
    std::shared_ptr<store::ScriptedStoreService> store = std::make_shared<store::ScriptedStoreService>();
    std::shared_ptr<social::ScriptedSocialService> social = std::make_shared<social::ScriptedSocialService>();
    std::shared_ptr<notifications::ScriptedNotificationService> notifications =
        std::make_shared<notifications::ScriptedNotificationService>();
    std::shared_ptr<clock::ScriptedDeviceClock> clock = std::make_shared<clock::ScriptedDeviceClock>();
    std::shared_ptr<review::ScriptedReviewService> review = std::make_shared<review::ScriptedReviewService>();
    std::shared_ptr<links::RecordingLinkOpener> links = std::make_shared<links::RecordingLinkOpener>();

    // Installs every one in the current world (the analytics stand-in also as
    // the remote-configuration service).
    void Install() const;
};

}  // namespace platform
