/*
 * Runs ad loads and shows as detached coroutines that report through the signals of the ad's kind.
 * What joins them is the map of loaded units: the load coroutine fills it, IsReady reads it and
 * Show takes the unit out. The map holds one unit per kind, so a second load of a kind replaces
 * the first once it finishes, and each show needs a load before it.
 */
#include "platform/ads/DesktopAdService.h"

#include "base/Log.h"
#include "engine/Routine.h"
#include "platform/Services.h"

namespace platform::ads {

namespace {
std::string Kind(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded ad"; }

AdInfo InfoFor(AdKind kind, const std::string& unit) {
    return AdInfo{unit, kind == AdKind::Interstitial ? "INTER" : "REWARDED", DesktopAdService::kNetwork, "", 0};
}
}  // namespace

void DesktopAdService::InitializeSdk(const std::string& sdkKey) {
    base::LogInfo(std::string("[DesktopAds] initialising") + (sdkKey.empty() ? " without an SDK key" : ""));
    Deliver(Delivery::MainThread, [this] {
        // The flag goes up before the signal, so a listener that asks IsInitialized gets true.
        _initialized = true;
        base::LogInfo("[DesktopAds] initialised");
        initialized();
    });
}

void DesktopAdService::Load(AdKind kind, const std::string& adUnitId) {
    base::LogInfo("[DesktopAds] loading an " + Kind(kind));
    base::FireAndForget(LoadAfterFrames(kind, adUnitId), "[DesktopAds]");
}

// Takes the unit by value because the coroutine outlives the caller's string across its waits.
base::Task<void> DesktopAdService::LoadAfterFrames(AdKind kind, std::string unit) {
    for (int i = 0; i < kLoadFrames; ++i) co_await engine::NextFrame();
    _loaded[kind] = unit;
    base::LogInfo("[DesktopAds] " + Kind(kind) + " loaded");
    Events(kind).loaded(unit, InfoFor(kind, unit));
}

bool DesktopAdService::IsReady(AdKind kind, const std::string& adUnitId) const {
    auto it = _loaded.find(kind);
    return it != _loaded.end() && it->second == adUnitId;
}

void DesktopAdService::Show(AdKind kind, const std::string& adUnitId) {
    if (!IsReady(kind, adUnitId)) {
        base::LogInfo("[DesktopAds] no " + Kind(kind) + " loaded to show");
        Events(kind).displayFailed(adUnitId, ErrorInfo{-1, "No ad loaded"}, InfoFor(kind, adUnitId));
        return;
    }
    // The unit is used up before playing starts, so a second Show without a new load ends in
    // displayFailed.
    _loaded.erase(kind);
    base::FireAndForget(Play(kind, adUnitId), "[DesktopAds]");
}

base::Task<void> DesktopAdService::Play(AdKind kind, std::string unit) {
    auto info = InfoFor(kind, unit);
    base::LogInfo("[DesktopAds] " + Kind(kind) + " shown");
    Events(kind).displayed(unit, info);
    // The displayed signal carried zero revenue; from here on the record has the amount and
    // placement, hidden included.
    info.revenue = kRevenue;
    info.placement = "desktop";
    Events(kind).revenuePaid(unit, info);
    co_await engine::Delay(kShowSeconds, engine::Clock::Unscaled);
    if (kind == AdKind::Rewarded) {
        base::LogInfo("[DesktopAds] reward granted");
        Events(kind).rewardReceived(unit, Reward{"reward", 1}, info);
    }
    base::LogInfo("[DesktopAds] " + Kind(kind) + " hidden");
    Events(kind).hidden(unit, info);
}

}  // namespace platform::ads
