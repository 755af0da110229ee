#pragma once
// Interstitial advertisements under their caps: a loaded ad, no no-ads, the gap
// after the last ad, the first level, the per-level limit, the block after a
// purchase, the block in the first run after install and the app-start count.
// The caps come from the remote game configuration once it is loaded; until
// then the built-in values below hold.
#include <memory>
#include <string>

#include "base/Signal.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/framework/EventArgs.h"
#include "game/liveops/RcGameConfigs.h"
#include "platform/ads/AdService.h"

class InterstitialAdsController : public engine::Component {
public:
    InterstitialAdsController();

    // Scene setting: no interstitial is ever ready.
    bool forceCloseInterstitial = false;
    std::string adUnitId;  // from the run settings
    int retryAttempt = 0;
    bool readyInterstitialShow = true;
    engine::TimerHandle timerDisposable;
    bool blockInterstitialWithRc = false;
    int interstitialActiveLevel = 6;
    int interstitialTimer = 90;
    int interstitialTimerRewarded = 35;
    int interstitialWavesPerAD = 2;
    int interstitialLevelLimit = 5;
    bool interstitialCapAfterIAPEnabled = false;
    int interstitialCapAfterIAPTimeMinutes = 5;
    bool interstitialCapFirstInstall = false;
    int interstitialCapFirstInstallTimeMinutes = 5;
    bool interstitialCapSessionEnabled = false;
    int interstitialCapSessionCount = 2;
    std::shared_ptr<const InterstitialNormalCapConfig> interstitialNormalCapConfig;
    std::shared_ptr<const InterstitialFirstInstallCapConfig> interstitialFirstInstallCapConfig;
    int levelShowedCount = 0;
    std::string _iapTimerKey = "Interstitial_IAP_Cap_Timer";
    std::string _firstSesionTimerKey = "Interstitial_First_Open_Cap_Timer";
    // Unset: the ads manager's service.
    std::shared_ptr<platform::ads::IAdService> service;

    void InitializeInterstitialAds();
    bool IsReady();
    void ShowInterstitial(const std::string& placement);
    void ForceShowInterstitial();
    void LoadInterstitial();
    void CheckNoAds();
    void ResetInterstitialTime(bool rewarded);

    bool CheckActiveLevel() const;
    bool CheckLevelLimit() const;
    bool CheckIAPCap() const;
    bool CheckFirstInstallTimeCap() const;
    bool CheckSessionCap() const;

    // Bus handlers. RemoteConfigFetchCompleted applies the game configuration
    // (it follows RemoteConfigGameConfigFelched).
    void RemoteConfigFetchCompleted(const EventArgsPtr& args);
    void LevelStart(const EventArgsPtr& args);
    void IAPPurchased(const EventArgsPtr& args);

    // The load-failure wait before the next try: 2, 4, 8, 16, 32, then 64 s.
    static float RetryDelaySeconds(int retryAttempt);

private:
    void OnLoaded();
    void OnLoadFailed();
    void OnClosed();

    std::shared_ptr<platform::ads::IAdService> _service;
    base::SignalConnections _connections;
};
