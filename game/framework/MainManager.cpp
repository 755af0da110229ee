#include "game/framework/MainManager.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include "base/Log.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/framework/AudioManager.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/MenuManager.h"
#include "game/framework/ParticlePoolingManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/SceneLoadCheck.h"
#include "game/framework/SettingsManager.h"
#include "game/framework/SpecificObjectPool.h"
#include "game/liveops/AdjustManager.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/FacebookManager.h"
#include "game/liveops/FirebaseManager.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/GameStateManager.h"
#include "game/liveops/IAPManager.h"
#include "game/liveops/NotificationManager.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RemoteConfigManager.h"

MainManager* MainManager::Instance = nullptr;

namespace {

using Game::Scripts::QuarryRaiders::FightSystem::BoosterType;

constexpr int kTargetFrameRate = 60;
constexpr int kFirstRunBoosterAmount = 2;

// One line per start-up step, so the order is visible in the log.
void Starting(const char* manager) { base::LogInfo(std::string("[MainManager] Initialize ") + manager); }

int IncrementClamped(int value) {
    auto next = static_cast<std::int64_t>(value) + 1;
    return static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));
}

}  // namespace

void MainManager::MenuManager(::MenuManager* value) { menuManager = value; }

BusTrace& CurrentBusTrace() { return engine::World().Service<BusTrace>(); }

void MainManager::Awake() {
    engine::Application::targetFrameRate(kTargetFrameRate);
    engine::QualitySettings::vSyncCount(0);
    FirstDataSet();
    Instance = this;
    Initialize();
}

void MainManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MainManager::FirstDataSet() {
    if (engine::PlayerPrefs::GetInt(PrefKeys::kFirstDataSetData, 0) == 0) {
        engine::PlayerPrefs::SetInt(PrefKeys::kFirstDataSetData, 1);
        for (auto type : {BoosterType::TurretBooster, BoosterType::ShieldBooster, BoosterType::MinerSpeedBooster})
            engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(type), kFirstRunBoosterAmount);
        firstSession = true;
    }
    auto sessions = engine::PlayerPrefs::GetInt(PrefKeys::kSessionCountMainManager, 0);
    engine::PlayerPrefs::SetInt(PrefKeys::kSessionCountMainManager, IncrementClamped(sessions));
}

void MainManager::Initialize() {
    // Start-up runs once: a second pass would hand out a fresh, empty bus while
    // every manager stays subscribed to the old one.
    if (_initialized) {
        base::LogWarning("[MainManager] Start-up already ran; a second Initialize is ignored.");
        return;
    }
    _initialized = true;

    menuManager = engine::FindObjectOfType<::MenuManager>();

    Starting("EventManager");
    eventManager = std::make_shared<::EventManager>();
    eventManager->raiseObserver = CurrentBusTrace().onRaise;
    eventManager->Initialize();

    Starting("RcGameConfigManager");
    rcGameConfigManager->Initialize(remoteConfigManager.Get(), eventManager.get());
    Starting("SettingsManager");
    if (!settingsManager) settingsManager = std::make_shared<::SettingsManager>();
    settingsManager->Initialize();
    Starting("MenuManager");
    menuManager->Initialize();
    Starting("GameManager");
    gameManager->Initialize();
    Starting("SpecificObjectPool");
    specificObjectPool->Initialize();
    Starting("ParticlePoolingManager");
    particlePoolingManager->Initialize();
    Starting("GameObjectPoolingManager");
    GameObjectPoolingManager->Initialize();
    Starting("SceneLoadCheck");
    sceneLoadCheck->Initialize();
    Starting("CurrencyManager");
    currencyManager->Initialize();
    Starting("DataManager");
    dataManager->Initialize();
    Starting("DynamicDifficultyController");
    dynamicDifficultyController->Initialize();
    Starting("IAPManager");
    iapManager->Initialize();
    Starting("FirebaseManager");
    firebaseManager->Initialize();
    Starting("RemoteConfigManager");
    remoteConfigManager->Initialize(true);
    Starting("AdsManager");
    adsManager->Initialize();
    Starting("FacebookManager");
    facebookManager->Initialize();
    Starting("GameStateManager");
    gameStateManager->Initialize();
    Starting("AnalyticsManager");
    analyticsManager->Initialize();

    _startContinuation = StartCoroutine(StartRoutine());
}

engine::Routine MainManager::StartRoutine() {
    Starting("GameLocalizationManager");
    auto localization = gameLocalizationManager->Initialize();
    try {
        co_await localization;
    } catch (const std::exception&) {
        // Logged by the manager. Texts then keep what they show; the game must
        // still reach its first scene.
        base::LogWarning("[MainManager] Localization did not start; the game goes on without it.");
    }
    co_await engine::Delay(kLocalizationSettleSeconds);

    bool ready = co_await engine::WaitUntil(
        [this] {
            auto* rc = remoteConfigManager.Get();
            return rc && rc->IsReady;
        },
        kRemoteConfigTimeoutSeconds);
    if (ready) {
        base::LogInfo("[MainManager] RemoteConfig hazır, oyunu başlatıyorum.");
        eventManager->InvokeEvent(EventTypes::RemoteConfigFetchCompleted);
        co_await engine::Delay(kRemoteConfigSettleSeconds);
    } else {
        base::LogWarning("[MainManager] RemoteConfig was not ready in time; starting the game anyway.");
    }

    Starting("AudioManager");
    audioManager->Initialize();
    Starting("AdjustManager");
    adjustManager->Initialize(remoteConfigManager.Get(), firebaseManager.Get());
    Starting("NotificationManager");
    notificationManager->Initialize();
    engine::SceneManager::LoadSceneAsync(kLoaderScene, engine::LoadSceneMode::Additive);
}
