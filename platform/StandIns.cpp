/*
 * Fills the current world's service slots, either with the desktop implementations built from the
 * run's settings and data folder or with a prepared set of scripted ones. Both routes replace
 * whatever was installed before, and both need a world to exist. Only the scripted set touches the
 * device clock slot.
 */
#include "platform/StandIns.h"

#include "base/Log.h"
#include "engine/Settings.h"
#include "platform/ads/DesktopAdService.h"
#include "platform/analytics/DesktopAnalyticsService.h"
#include "platform/attribution/DesktopAttributionService.h"
#include "platform/debug/DebugConsole.h"
#include "platform/store/DesktopStoreService.h"

namespace platform {

void InstallDesktopStandIns(const std::filesystem::path& dataDir, const std::filesystem::path& storeCatalogue,
                            const engine::Settings& settings) {
    // One object serves both interfaces, so remote configuration and analytics share its state and
    // it lives until both slots let go of it.
    auto analytics = std::make_shared<analytics::DesktopAnalyticsService>(dataDir);
    Install<remoteconfig::IRemoteConfigService>(analytics);
    Install<analytics::IAnalyticsService>(analytics);
    // The testers' console, only when the run asks for the debug options.
    if (settings.debugOptions) Install<debug::DebugConsole>(std::make_shared<debug::DebugConsole>());

    attribution::Attribution attribution;
    attribution.network = settings.attributionNetwork;
    attribution.campaign = settings.attributionCampaign;
    attribution.trackerName = "";
    Install<attribution::IAttributionService>(
        std::make_shared<attribution::DesktopAttributionService>(dataDir, attribution, settings.advertisingId));

    Install<ads::IAdService>(std::make_shared<ads::DesktopAdService>());

    std::vector<store::CatalogueEntry> catalogue;
    // A catalogue that cannot be loaded does not stop the start-up: the list stays empty and the
    // store is still installed, so code that asks for it finds a service with nothing to sell.
    try {
        catalogue = store::DesktopStoreService::LoadCatalogue(storeCatalogue);
    } catch (const std::exception& e) {
        base::LogWarning(std::string("[DesktopStore] no catalogue, the store sells nothing: ") + e.what());
    }
    Install<store::IStoreService>(
        std::make_shared<store::DesktopStoreService>(std::move(catalogue), dataDir, settings.storeFailPurchases));

    Install<social::ISocialService>(std::make_shared<social::DesktopSocialService>());
    Install<notifications::INotificationService>(std::make_shared<notifications::DesktopNotificationService>());
    Install<review::IReviewService>(std::make_shared<review::DesktopReviewService>());
    Install<links::ILinkOpener>(std::make_shared<links::RecordingLinkOpener>(true));
}

// The calls are qualified because this method's own name hides the namespace's template. A member
// that is null uninstalls its service, so a partly filled set also clears the other slots.
void ScriptedStandIns::Install() const {
    platform::Install<remoteconfig::IRemoteConfigService>(analytics);
    platform::Install<analytics::IAnalyticsService>(analytics);
    platform::Install<attribution::IAttributionService>(attribution);
    platform::Install<ads::IAdService>(ads);
    platform::Install<store::IStoreService>(store);
    platform::Install<social::ISocialService>(social);
    platform::Install<notifications::INotificationService>(notifications);
    platform::Install<clock::IDeviceClock>(clock);
    platform::Install<review::IReviewService>(review);
    platform::Install<links::ILinkOpener>(links);
}

}  // namespace platform
