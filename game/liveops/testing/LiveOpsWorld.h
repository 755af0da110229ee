#pragma once
// Test support: a world with a bare registry, every live-operations manager of
// the manager scene, the scripted stand-ins of the outside services, a
// recording backend client and a reward giver that records what it is asked.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/AdjustDataContainer.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/liveops/AdjustManager.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/AnalyticsParamProvider.h"
#include "game/liveops/FacebookManager.h"
#include "game/liveops/FirebaseManager.h"
#include "game/liveops/GameStateManager.h"
#include "game/liveops/IAPManager.h"
#include "game/liveops/InterstitialAdsController.h"
#include "game/liveops/LiveOpsPorts.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RemoteConfigManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "platform/StandIns.h"

namespace Game::Scripts::SDK::fixtures {

// Keeps what it is sent in plain lists, in the order of the calls, so a test can check both
// contents and count.
struct RecordingBackend : Game::Scripts::SDK::IBackendClient {
    int starts = 0;
    std::vector<int> levelReports;
    std::vector<int> rewardedReports;
    struct Purchase {
        std::string productId;
        std::string transactionId;
        int level = 0;
        bool playPass = false;
    };
    std::vector<Purchase> purchases;
    std::optional<std::string> purchaseFailure;  // thrown by SendPurchaseToServer

    void InitTavroApi() override { ++starts; }
    void SendLevelCompleteEventAsync(int level) override { levelReports.push_back(level); }
    void SendRewardedWatchedInfoEventAsync(int count) override { rewardedReports.push_back(count); }
    void SendPurchaseToServer(const platform::store::Order& order, const std::function<int()>& level,
                              const std::function<bool()>& playPass) override {
        const auto* product = order.FirstProduct();
        // An order without a product is recorded with an empty id. The level and playPass
        // callbacks are run here, so the record holds their values at the moment of sending.
        purchases.push_back({product ? product->definition.id : "", order.transactionId, level(), playPass()});
        // Thrown after the purchase has been recorded, so a failed attempt still shows up in
        // purchases and retries can be counted.
        if (purchaseFailure) throw std::runtime_error(*purchaseFailure);
    }
};

// It is a component so that it can sit on a game object like the managers, and an IRewardGiver so
// that rewards can be handed to it. The flag passed with a reward is not recorded.
struct RecordingRewardGiver : engine::Component, Game::Scripts::SDK::IRewardGiver {
    std::vector<RewardData> given;
    void GiveReward(const RewardData& reward, bool) override { given.push_back(reward); }
};

class LiveOpsWorld {
public:
    // Takes a store from an earlier world's KeepPrefs to play a later run of the same install.
    explicit LiveOpsWorld(std::unique_ptr<engine::MemoryPreferences> prefs = nullptr) : t(std::move(prefs)) {
        standIns.Install();
        platform::Install<Game::Scripts::SDK::IBackendClient>(backend);
        auto* root = engine::GameObject::Create("Managers");
        // The type of the pointer passed in decides which component is created. Each manager gets
        // a game object of its own under the root, and the pointer is filled with the new
        // component.
        auto add = [&]<typename T>(T*& out) { out = engine::GameObject::Create("m", &root->transform())->AddComponent<T>(); };
        add(data);
        add(currency);
        add(rcGame);
        add(rc);
        add(firebase);
        add(params);
        add(analytics);
        add(ads);
        // The two ad controllers share the ads manager's object and are handed to it directly,
        // since ShowRewardedAd reaches the interstitial controller through that manager.
        inter = ads->gameObject()->AddComponent<InterstitialAdsController>();
        rewarded = ads->gameObject()->AddComponent<RewardedAdsController>();
        ads->interstitialAdsController = inter;
        ads->rewardedAdsController = rewarded;
        add(gameState);
        add(iap);
        add(adjust);
        add(facebook);
        add(rewards);
        // The data manager gets fresh containers here, so their contents are the types' own
        // defaults until a test changes them.
        data->generalEconomyDataContainer = std::make_shared<GeneralEconomyDataContainer>();
        data->adjustDataContainer = std::make_shared<AdjustDataContainer>();

        auto* r = t.registry;
        r->dataManager = data;
        r->currencyManager = currency;
        r->rcGameConfigManager = rcGame;
        r->remoteConfigManager = rc;
        r->firebaseManager = firebase;
        r->analyticsParamProvider = params;
        r->analyticsManager = analytics;
        r->adsManager = ads;
        r->gameStateManager = gameState;
        r->iapManager = iap;
        r->adjustManager = adjust;
        r->facebookManager = facebook;
    }

    // The managers' starts in the registry's order; the stand-ins answer on the next frames.
    void Start() {
        // The game configurations start before the remote config because they load on its
        // fetch-completed event and have to be listening when the first fetch ends. The adjust
        // manager is wired above but is not started here.
        rcGame->Initialize(rc, &t.Bus());
        currency->Initialize();
        iap->Initialize();
        firebase->Initialize();
        rc->Initialize(true);
        ads->Initialize();
        facebook->Initialize();
        gameState->Initialize();
        analytics->Initialize();
        Frames(2);
    }

    void Frames(int n) { t.world->StepFrames(n); }
    void Seconds(double s) { t.world->StepSeconds(s); }
    EventManager& Bus() { return t.Bus(); }
    engine::Preferences& Prefs() { return t.world->Prefs(); }
    // A copy of the store, for the next run of the same install.
    std::unique_ptr<engine::MemoryPreferences> KeepPrefs() {
        // The copy is independent of this world and stays usable after it is destroyed. The cast
        // relies on the world running on in-memory preferences.
        return std::make_unique<engine::MemoryPreferences>(static_cast<engine::MemoryPreferences&>(Prefs()));
    }
    bool Logged(const std::string& text) const { return t.world->Logs().Contains(text); }

    // Declared first, so the world and registry exist before the other members and are destroyed
    // after them.
    Game::Scripts::Framework::fixtures::TestRegistry t;
    platform::ScriptedStandIns standIns;
    std::shared_ptr<RecordingBackend> backend = std::make_shared<RecordingBackend>();
    DataManager* data = nullptr;
    CurrencyManager* currency = nullptr;
    RcGameConfigManager* rcGame = nullptr;
    RemoteConfigManager* rc = nullptr;
    Game::Scripts::SDK::FirebaseManager* firebase = nullptr;
    Game::Scripts::SDK::AnalyticsParamProvider* params = nullptr;
    Game::Scripts::SDK::AnalyticsManager* analytics = nullptr;
    AdsManager* ads = nullptr;
    InterstitialAdsController* inter = nullptr;
    RewardedAdsController* rewarded = nullptr;
    GameStateManager* gameState = nullptr;
    IAPManager* iap = nullptr;
    Game::Scripts::SDK::AdjustManager* adjust = nullptr;
    Game::Scripts::SDK::FacebookManager* facebook = nullptr;
    RecordingRewardGiver* rewards = nullptr;
};

}  // namespace Game::Scripts::SDK::fixtures
