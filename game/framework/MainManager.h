#pragma once
// The root of the game: the registry of every long-lived manager (reached as
// MainManager::Instance) and the owner of the start-up - first-run data, the
// managers started once in their fixed order, and the start continuation that
// waits for remote configuration before the first content scene loads.
//
// It lives in the manager scene. The scene's builder creates the managers,
// fills the fields below and hands over the start-up sequence; when the
// scene's build ends, Awake runs the start-up.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/framework/EventManager.h"

namespace engine {
class Engine;
}

class RcGameConfigManager;
class NotificationManager;
class GameStateManager;
class AdsManager;
class RemoteConfigManager;
class DataManager;
class IAPManager;
class GameObjectPoolingManager;
class GameManager;
class SettingsManager;
class AudioManager;
class SpecificObjectPool;
class ParticlePoolingManager;
class SceneLoadCheck;
class CurrencyManager;
class MenuManager;

namespace Game::Scripts::SDK {
class FacebookManager;
class FirebaseManager;
class AnalyticsManager;
class AnalyticsParamProvider;
class AdjustManager;
}  // namespace Game::Scripts::SDK
namespace Game::Scripts::SDK::Localization {
class GameLocalizationManager;
}
namespace Game::Scripts::QuarryRaiders {
class RewardController;
}
namespace Game::Scripts::QuarryRaiders::Data {
class DynamicDifficultyController;
}

// Editor switches kept with the registry; no game code reads them.
struct EditorGameSettings {
    bool StartFromGameScene = false;
    float FailPanelAppearTime = 1.0f;
    float SuccessPanelAppearTime = 1.0f;
};

class MainManager;

// What the registry's start-up runs. The registry keeps the frame of it (once
// only, the bus made first, the continuation as a routine of its own); which
// managers start and when is the composition root's, which alone knows them all.
class IStartUpSequence {
public:
    virtual ~IStartUpSequence() = default;
    // Starts the managers in their fixed order.
    virtual void StartManagers(MainManager& registry) = 0;
    // The start continuation: runs on the registry's frame loop and ends once the
    // first content scene is requested.
    virtual engine::Routine Continue(MainManager& registry) = 0;
};

class MainManager : public engine::Component {
public:
    // The one registry; set when it is created, cleared only when that object is
    // destroyed (a world's end), so each world starts without one.
    static MainManager* Instance;

    // Registry fields, in their authored order.
    engine::Ref<::RcGameConfigManager> rcGameConfigManager;
    engine::Ref<::NotificationManager> notificationManager;
    engine::Ref<Game::Scripts::SDK::Localization::GameLocalizationManager> gameLocalizationManager;
    engine::Ref<::GameStateManager> gameStateManager;
    engine::Ref<Game::Scripts::SDK::FacebookManager> facebookManager;
    engine::Ref<::AdsManager> adsManager;
    engine::Ref<Game::Scripts::SDK::FirebaseManager> firebaseManager;
    engine::Ref<::RemoteConfigManager> remoteConfigManager;
    engine::Ref<Game::Scripts::SDK::AnalyticsManager> analyticsManager;
    engine::Ref<Game::Scripts::SDK::AnalyticsParamProvider> analyticsParamProvider;
    engine::Ref<::DataManager> dataManager;
    engine::Ref<Game::Scripts::QuarryRaiders::RewardController> rewardController;
    engine::Ref<Game::Scripts::QuarryRaiders::Data::DynamicDifficultyController> dynamicDifficultyController;
    engine::Ref<::IAPManager> iapManager;
    engine::Ref<Game::Scripts::SDK::AdjustManager> adjustManager;
    // True only in the run that granted the first-run data.
    bool firstSession = false;
    engine::Ref<::GameObjectPoolingManager> GameObjectPoolingManager;
    std::shared_ptr<::EditorGameSettings> editorGameSettings = std::make_shared<::EditorGameSettings>();
    engine::Ref<::GameManager> gameManager;
    std::shared_ptr<::SettingsManager> settingsManager;
    engine::Ref<::AudioManager> audioManager;
    engine::Ref<::SpecificObjectPool> specificObjectPool;
    engine::Ref<::ParticlePoolingManager> particlePoolingManager;
    engine::Ref<::SceneLoadCheck> sceneLoadCheck;
    engine::Ref<::CurrencyManager> currencyManager;
    // Made by Initialize.
    std::shared_ptr<::EventManager> eventManager;
    // Found among the loaded scenes by Initialize.
    engine::Ref<::MenuManager> menuManager;
    // Path of the content scene loaded last.
    std::string lastLoadedScene;

    // Read accessors, named after the managers they give.
    ::EventManager* EventManager() const { return eventManager.get(); }
    ::MenuManager* MenuManager() const { return menuManager.Get(); }
    void MenuManager(::MenuManager* value);
    ::GameManager* GameManager() const { return gameManager.Get(); }
    ::EditorGameSettings* EditorGameSettings() const { return editorGameSettings.get(); }
    const std::string& LastLoadedScene() const { return lastLoadedScene; }
    void LastLoadedScene(std::string value) { lastLoadedScene = std::move(value); }
    ::SettingsManager* SettingsManager() const { return settingsManager.get(); }
    ::AudioManager* AudioManager() const { return audioManager.Get(); }
    ::SpecificObjectPool* SpecificObjectPool() const { return specificObjectPool.Get(); }
    ::ParticlePoolingManager* ParticlePoolingManager() const { return particlePoolingManager.Get(); }
    ::SceneLoadCheck* SceneLoadCheck() const { return sceneLoadCheck.Get(); }
    ::CurrencyManager* CurrencyManager() const { return currencyManager.Get(); }

    // The start-up Initialize runs; given by the manager scene's builder.
    std::shared_ptr<IStartUpSequence> startUpSequence;

    // Grants the first-run data and counts the run.
    void FirstDataSet();
    // Starts every manager in the fixed order and then the start continuation.
    // Runs once: a second call (the bootstrap scene's) logs and returns, so the
    // bus the managers subscribed to is never replaced under them.
    void Initialize();
    // Replaces the bus with a fresh, empty one that reports to the world's trace.
    void CreateEventManager();
    bool IsInitialized() const { return _initialized; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool _initialized = false;
};

// Per-world hook for the runner's trace: given to every bus the registry makes.
struct BusTrace {
    explicit BusTrace(engine::Engine&) {}
    EventManager::RaiseObserver onRaise;
};
BusTrace& CurrentBusTrace();
