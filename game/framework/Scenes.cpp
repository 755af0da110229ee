/*
 * Creates the game's scenes in code, with one builder function per scene and a registration step
 * that ties each builder to a scene name or path. The manager scene builder creates the managers
 * and the loading screen, fills them from the shared GameAssets, and hands the pointers to the
 * MainManager registry. The level builder reads that registry, so it gets its character data only
 * when the manager scene was built before it. Registration reads the level order from the same
 * assets, which therefore have to be filled first.
 */
#include "game/framework/Scenes.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattlePrefabs.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/framework/AudioManager.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameAssets.h"
#include "game/framework/GameManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/Installers.h"
#include "game/framework/LevelInitializableCheck.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/LoadingPanel.h"
#include "game/framework/MainManager.h"
#include "game/framework/MenuManager.h"
#include "game/framework/ParticlePoolingManager.h"
#include "game/framework/SceneLoadCheck.h"
#include "game/framework/SceneUnloader.h"
#include "game/framework/SpecificObjectPool.h"
#include "game/liveops/AdjustManager.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/AnalyticsParamProvider.h"
#include "game/liveops/FacebookManager.h"
#include "game/liveops/FirebaseManager.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/GameStateManager.h"
#include "game/liveops/IAPManager.h"
#include "game/liveops/InterstitialAdsController.h"
#include "game/liveops/NotificationManager.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RemoteConfigManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/ui/ProgressWaitPanel.h"

namespace GameScenes {

namespace {

using engine::GameObject;

// Each manager gets an object of its own below the parent. The returned pointer lets the builder
// fill the manager's fields and pass it to the registry later.
template <typename T>
T* AddManager(GameObject& parent, const char* name) {
    return GameObject::Create(name, &parent.transform())->AddComponent<T>();
}

// The object the content scene's start pass walks: everything of the scene
// sits below it.
GameObject& ContentRoot(const char* name) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<LevelInitializableCheck>();
    return *root;
}

}  // namespace

// Works in three passes: managers below one parent object, then the user interface, then the
// registry. The local pointers carry the managers from their creation to the assignments at the
// end, so a new manager that others reach through the registry needs a line in both places.
void BuildManagerScene(engine::Scene) {
    GameAssets& assets = GameAssets::Current();
    namespace sdk = Game::Scripts::SDK;

    GameObject* managers = GameObject::Create("Managers");
    auto* rcGameConfig = AddManager<RcGameConfigManager>(*managers, "RcGameConfigManager");
    auto* notification = AddManager<NotificationManager>(*managers, "NotificationManager");
    auto* localization = AddManager<sdk::Localization::GameLocalizationManager>(*managers, "GameLocalizationManager");
    auto* gameState = AddManager<GameStateManager>(*managers, "GameStateManager");
    auto* facebook = AddManager<sdk::FacebookManager>(*managers, "FacebookManager");
    auto* ads = AddManager<AdsManager>(*managers, "AdsManager");
    // Both controllers sit on the AdsManager's own object instead of on child objects, and the
    // manager gets them as pointers.
    ads->interstitialAdsController = ads->gameObject()->AddComponent<InterstitialAdsController>();
    ads->rewardedAdsController = ads->gameObject()->AddComponent<RewardedAdsController>();
    auto* firebase = AddManager<sdk::FirebaseManager>(*managers, "FirebaseManager");
    auto* remoteConfig = AddManager<RemoteConfigManager>(*managers, "RemoteConfigManager");
    auto* analytics = AddManager<sdk::AnalyticsManager>(*managers, "AnalyticsManager");
    auto* analyticsParams = AddManager<sdk::AnalyticsParamProvider>(*managers, "AnalyticsParamProvider");

    auto* data = AddManager<DataManager>(*managers, "DataManager");
    // The fill callback is optional; without it the data manager stays as it was created.
    if (assets.fillData) assets.fillData(*data);

    auto* difficulty =
        AddManager<Game::Scripts::QuarryRaiders::Data::DynamicDifficultyController>(*managers, "DynamicDifficultyController");
    auto* iap = AddManager<IAPManager>(*managers, "IAPManager");
    // Assigned only when present, so missing purchase data does not overwrite what the manager
    // already holds.
    if (assets.iapDatas) iap->IAPDatas = assets.iapDatas;
    auto* adjust = AddManager<sdk::AdjustManager>(*managers, "AdjustManager");

    auto* objectPools = AddManager<GameObjectPoolingManager>(*managers, "GameObjectPoolingManager");
    objectPools->scriptableGameObjectPooling = assets.objectPools;
    auto* gameManager = AddManager<GameManager>(*managers, "GameManager");

    auto* audio = AddManager<AudioManager>(*managers, "AudioManager");
    audio->scriptableAudio = assets.audio;
    // The mixer has to be made before the two groups, because both are added to it. Separate
    // groups keep effects and music apart on one mixer.
    audio->mixer = AudioManager::MakeMixer();
    audio->soundMixerGroup = audio->mixer->AddGroup("Sound");
    audio->musicMixerGroup = audio->mixer->AddGroup("Music");

    auto* specificPool = AddManager<SpecificObjectPool>(*managers, "SpecificObjectPool");
    auto* particlePools = AddManager<ParticlePoolingManager>(*managers, "ParticlePoolingManager");
    particlePools->scriptableParticlePooling = assets.particlePools;
    auto* sceneLoadCheck = AddManager<SceneLoadCheck>(*managers, "SceneLoadCheck");
    auto* currency = AddManager<CurrencyManager>(*managers, "CurrencyManager");
    // The pointer is dropped on purpose: the installer is not one of the registry's fields.
    AddManager<GlobalInstaller>(*managers, "GlobalInstaller");

    // The manager scene's user interface: the loading screen, shown at start-up.
    GameObject* menuObject = GameObject::Create("MenuManager");
    // Created without a parent, so the menu is a root object beside "Managers" and not below it.
    auto* menu = menuObject->AddComponent<MenuManager>();
    GameObject* panelObject = GameObject::Create("LoadingPanel", &menuObject->transform());
    panelObject->AddComponent<engine::CanvasGroup>();
    auto* loading = panelObject->AddComponent<LoadingPanel>();
    loading->ProgressSlider = GameObject::Create("ProgressBar", &panelObject->transform())->AddComponent<engine::Image>();
    menu->loadingPanel = loading;
    GameObject* waitObject = GameObject::Create("ProgressWaitPanel", &menuObject->transform());
    waitObject->AddComponent<engine::CanvasGroup>();
    // The wait panel sits below the menu object, but the purchase manager is the one that receives
    // the pointer to it.
    iap->progressWaitPanel = waitObject->AddComponent<ProgressWaitPanel>();
    // Switched off only after its components are attached, which leaves the loading panel as the
    // active one of the two at start-up.
    waitObject->SetActive(false);
    // Manager-scene user interface of later parts goes below menuObject.

    // Last, so that every manager exists (and is awake) when the registry's
    // creation starts them.
    auto* registry = GameObject::Create("MainManager")->AddComponent<MainManager>();
    // These fields are set after AddComponent has returned, so code that runs while the registry
    // is being added must not count on them.
    registry->rcGameConfigManager = rcGameConfig;
    registry->notificationManager = notification;
    registry->gameLocalizationManager = localization;
    registry->gameStateManager = gameState;
    registry->facebookManager = facebook;
    registry->adsManager = ads;
    registry->firebaseManager = firebase;
    registry->remoteConfigManager = remoteConfig;
    registry->analyticsManager = analytics;
    registry->analyticsParamProvider = analyticsParams;
    registry->dataManager = data;
    registry->dynamicDifficultyController = difficulty;
    registry->iapManager = iap;
    registry->adjustManager = adjust;
    registry->GameObjectPoolingManager = objectPools;
    registry->gameManager = gameManager;
    registry->audioManager = audio;
    registry->specificObjectPool = specificPool;
    registry->particlePoolingManager = particlePools;
    registry->sceneLoadCheck = sceneLoadCheck;
    registry->currencyManager = currency;
}

void BuildLoaderScene(engine::Scene) {
    auto* loader = GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    // The loader gets the same level order that RegisterGameScenes reads, so the scene paths it
    // finds there match the registered ones.
    loader->levelManager = GameAssets::Current().levelManager;
}

void BuildMainMenuScene(engine::Scene) {
    GameObject& root = ContentRoot("MainMenu");
    // ContentRoot has already added the LevelInitializableCheck, so the installer comes second on
    // the same object.
    root.AddComponent<MainMenuSceneInstaller>();
    // Main-menu panels and controllers go below root.
}

void BuildLevelScene(engine::Scene) {
    GameObject& root = ContentRoot("Level");
    auto* installer = root.AddComponent<InGameSceneInstaller>();
    // With no registry or no data manager the installer keeps its own default and the battlefield
    // is still built.
    if (MainManager::Instance && MainManager::Instance->dataManager)
        installer->characterInformationDataContainer = MainManager::Instance->dataManager->characterInformationDataContainer;
    // Battle, head-up display and level panels go below root.
    Game::Scripts::QuarryRaiders::FightSystem::BuildBattlefield(&root.transform(),
                                                                Game::Scripts::QuarryRaiders::FightSystem::ShippedLaneLayout());
}

void BuildEmptyScene(engine::Scene) { GameObject::Create("SceneUnloader")->AddComponent<SceneUnloader>(); }

// The order decides who wins a shared path: the fixed scenes come first, then the main menu, then
// the levels. The level order is dereferenced without a check, so it must be set before this call.
void RegisterGameScenes(engine::Engine&) {
    using engine::SceneManager;
    SceneManager::RegisterScene(kManagerScene, BuildManagerScene);
    SceneManager::RegisterScene(kLoaderScene, BuildLoaderScene);
    SceneManager::RegisterScene(kEmptyScene, BuildEmptyScene);
    const auto& levels = GameAssets::Current().levelManager;
    // An empty path in the level order falls back to the built-in menu name, so the menu always
    // has a name to be registered under.
    const std::string mainMenu = levels->MainMenuScene.scenePath.empty() ? kMainMenuScene : levels->MainMenuScene.scenePath;
    if (!SceneManager::IsRegistered(mainMenu)) SceneManager::RegisterScene(mainMenu, BuildMainMenuScene);
    // The check skips repeats: a level order of A, B, A registers A and B once each. An entry
    // equal to the main-menu path keeps the menu builder.
    for (const auto& scene : levels->scenes)
        if (!SceneManager::IsRegistered(scene.scenePath)) SceneManager::RegisterScene(scene.scenePath, BuildLevelScene);
}

}  // namespace GameScenes
