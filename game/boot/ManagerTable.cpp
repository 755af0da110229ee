/*
 * Holds the ordered table from which the manager scene is built and its managers are started,
 * together with the factory, slot and start functions its rows point to. For a row with all three,
 * the factory adds a component to the given object, the slot stores it in its MainManager field,
 * and the start function later reaches it through that field. Start functions may also read fields
 * of other rows: RcGameConfigManager is handed remoteConfigManager, whose own row starts later, so
 * objects must be made and slotted before starting begins. A compile-time check ties the start
 * functions of a row to its phase.
 */
#include "game/boot/ManagerTable.h"

#include <memory>
#include <string>
#include <type_traits>

#include "base/Errors.h"
#include "base/TypeName.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Widgets.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/battle/RewardController.h"
#include "game/boot/Backend.h"
#include "game/boot/GameAssets.h"
#include "game/boot/Installers.h"
#include "game/framework/AudioManager.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/MenuManager.h"
#include "game/framework/ParticlePoolingManager.h"
#include "game/framework/SceneLoadCheck.h"
#include "game/framework/SettingsManager.h"
#include "game/framework/SpecificObjectPool.h"
#include "game/liveops/AdjustManager.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/AnalyticsParamProvider.h"
#include "game/liveops/DebugOptions.h"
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
#include "game/ui/DebugTools.h"
#include "platform/debug/DebugConsole.h"

namespace Game::Scripts::Framework::Boot {

namespace {

using engine::Component;
using engine::GameObject;
using Game::Scripts::QuarryRaiders::RewardController;
using Game::Scripts::QuarryRaiders::Data::DynamicDifficultyController;
using Game::Scripts::SDK::AdjustManager;
using Game::Scripts::SDK::AnalyticsManager;
using Game::Scripts::SDK::AnalyticsParamProvider;
using Game::Scripts::SDK::FacebookManager;
using Game::Scripts::SDK::FirebaseManager;
using Game::Scripts::SDK::Localization::GameLocalizationManager;

// Factory for a manager that needs nothing from the assets. The unnamed GameAssets parameter gives
// Add<T> the signature of ManagerRow::factory, so it can stand in the table as a plain function
// pointer.
template <typename T>
Component* Add(GameObject& object, GameAssets&) {
    return object.AddComponent<T>();
}

// Extracts T from engine::Ref<T>. The general template is declared but not defined, so using Slot
// on a field that is not an engine::Ref does not compile.
template <typename>
struct RefTarget;
template <typename T>
struct RefTarget<engine::Ref<T>> {
    using type = T;
};

// The field is a template argument, so an instantiation such as Slot<&MainManager::gameManager> is
// an ordinary function that fits ManagerRow::slot. registry.*Field is an lvalue, so decltype
// yields a reference; it has to be stripped because RefTarget matches only a bare Ref<T>.
template <auto Field>
void Slot(MainManager& registry, Component& made) {
    using T = typename RefTarget<std::remove_cvref_t<decltype(registry.*Field)>>::type;
    // Factories return a plain Component*, so the compiler cannot tell whether a row pairs a
    // factory with a fitting field. The cast settles it when the slot runs: a component that is
    // not a T gives null, and the throw leaves the field as it was.
    auto* typed = dynamic_cast<T*>(&made);
    // typeid on a reference to a polymorphic object gives its real class, so the message names
    // both the expected and the actual type.
    if (!typed)
        throw base::InvalidOperationException("[ManagerTable] The registry field for " + base::TypeName<T>() +
                                              " was given a " + base::DemangledName(typeid(made)) + ".");
    registry.*Field = typed;
}

// The fillData hook runs while the object is being made, so what it sets is in place before the
// row's start function calls Initialize. Without a hook the manager keeps its constructed state.
Component* MakeDataManager(GameObject& object, GameAssets& assets) {
    auto* data = object.AddComponent<DataManager>();
    if (assets.fillData) assets.fillData(*data);
    return data;
}

// The pool definitions are attached here because the row's start function calls Initialize without
// arguments; the manager has to hold them by then.
Component* MakeGameObjectPools(GameObject& object, GameAssets& assets) {
    auto* pools = object.AddComponent<GameObjectPoolingManager>();
    pools->scriptableGameObjectPooling = assets.objectPools;
    return pools;
}

Component* MakeParticlePools(GameObject& object, GameAssets& assets) {
    auto* pools = object.AddComponent<ParticlePoolingManager>();
    pools->scriptableParticlePooling = assets.particlePools;
    return pools;
}

// Builds the mixer along with the manager, so the asset, the mixer and both groups are set before
// the AfterRemoteConfig phase calls Initialize.
Component* MakeAudioManager(GameObject& object, GameAssets& assets) {
    auto* audio = object.AddComponent<AudioManager>();
    audio->scriptableAudio = assets.audio;
    // The mixer comes first: both groups are created by it.
    audio->mixer = AudioManager::MakeMixer();
    audio->soundMixerGroup = audio->mixer->AddGroup("Sound");
    audio->musicMixerGroup = audio->mixer->AddGroup("Music");
    return audio;
}

// Puts the manager and its two controllers on one object. Only the manager is returned and stored
// in the registry; the controllers have no rows or slots and are linked through the manager's
// fields.
Component* MakeAdsManager(GameObject& object, GameAssets&) {
    auto* ads = object.AddComponent<AdsManager>();
    ads->interstitialAdsController = object.AddComponent<InterstitialAdsController>();
    ads->rewardedAdsController = object.AddComponent<RewardedAdsController>();
    return ads;
}

Component* MakeIAPManager(GameObject& object, GameAssets& assets) {
    auto* iap = object.AddComponent<IAPManager>();
    // Assigned only when the assets carry a list, so a null one does not overwrite what the
    // manager already holds.
    if (assets.iapDatas) iap->IAPDatas = assets.iapDatas;
    return iap;
}

// Completes normally even when the awaited start fails with a std::exception. The start
// continuation awaits this before the AfterRemoteConfig rows, so letting the failure through would
// keep it from reaching them.
base::Task<void> StartLocalization(MainManager& m) {
    auto started = m.gameLocalizationManager->Initialize();
    try {
        co_await started;
    } catch (const std::exception&) {
        // Logged by the manager. Texts then keep what they show; the game must
        // still reach its first scene.
        base::LogWarning("[MainManager] Localization did not start; the game goes on without it.");
    }
}

// The testers' tools, only with the run's debug switch on: the debug options
// (for the console) and the play-time and frame-rate displays.
Component* MakeDebugTools(GameObject& object, GameAssets&) {
    // Null is a valid result for this row because it has no slot; Slot takes a reference and could
    // not accept it. StartDebugTools looks the tools up by type, so it does not depend on this
    // result either.
    if (!engine::Settings::Current().debugOptions) return nullptr;
    namespace fw = Game::Scripts::Framework;
    // Makes a child object under the tools' object with a text widget on it. It captures the
    // object by reference, which is fine because it is called only within this function.
    auto text = [&object](const char* name) {
        return GameObject::Create(name, &object.transform())->AddComponent<engine::Text>();
    };
    // The three widgets are assigned before StartDebugTools calls Initialize on the timer.
    auto* timer = object.AddComponent<fw::PersistentGameTimer>();
    timer->uiText = text("PlayTimeText");
    timer->firstCheck = text("FirstCheckText");
    timer->secondCheck = text("SecondCheckText");
    object.AddComponent<fw::FPSDisplay>()->fpsText = text("FpsText");
    object.AddComponent<fw::QuarryRaidersTester>();
    // Stands for the whole group as the factory's result, although no registry field keeps it.
    return object.AddComponent<DebugOptions>();
}

// Finds the tools by type because the registry has no field for them. With the debug switch off
// the factory created none, so neither loop gets anything from it.
void StartDebugTools(MainManager&) {
    for (auto* timer : engine::FindObjectsOfType<Game::Scripts::Framework::PersistentGameTimer>(true)) timer->Initialize();
    for (auto* options : engine::FindObjectsOfType<DebugOptions>(true)) options->Register();
}

// Last before the first content scene: the commands the runner was given.
void RunDebugCommands(MainManager&) {
    // A run without an installed console skips this step. The row stands after the audio,
    // attribution and notification rows, so commands run once those have been started.
    if (auto console = platform::debug::InstalledConsole()) console->RunPendingCommands();
}

using P = StartPhase;

// clang-format off
constexpr ManagerRow kManagers[] = {
    // The bus first: every manager below registers on it.
    {"EventManager", nullptr, nullptr, P::Initialize,
     [](MainManager& m) { m.CreateEventManager(); }, nullptr},
    // Before remote configuration itself: it subscribes to the fetch's completion.
    {"RcGameConfigManager", Add<RcGameConfigManager>, Slot<&MainManager::rcGameConfigManager>, P::Initialize,
     [](MainManager& m) { m.rcGameConfigManager->Initialize(m.remoteConfigManager.Get(), m.eventManager.get()); }, nullptr},
    // A plain object, made here unless the scene gave one.
    {"SettingsManager", nullptr, nullptr, P::Initialize,
     [](MainManager& m) {
         // A settings manager already in the registry is kept, and one is made only when the field
         // is empty. This row has no factory, so the check must come before the Initialize call
         // that uses the field.
         if (!m.settingsManager) m.settingsManager = std::make_shared<SettingsManager>();
         m.settingsManager->Initialize();
     }, nullptr},
    // Part of the scene's user interface; the registry finds it by type.
    {"MenuManager", nullptr, nullptr, P::Initialize,
     [](MainManager& m) { m.menuManager->Initialize(); }, nullptr},
    {"GameManager", Add<GameManager>, Slot<&MainManager::gameManager>, P::Initialize,
     [](MainManager& m) { m.gameManager->Initialize(); }, nullptr},
    {"SpecificObjectPool", Add<SpecificObjectPool>, Slot<&MainManager::specificObjectPool>, P::Initialize,
     [](MainManager& m) { m.specificObjectPool->Initialize(); }, nullptr},
    {"ParticlePoolingManager", MakeParticlePools, Slot<&MainManager::particlePoolingManager>, P::Initialize,
     [](MainManager& m) { m.particlePoolingManager->Initialize(); }, nullptr},
    {"GameObjectPoolingManager", MakeGameObjectPools, Slot<&MainManager::GameObjectPoolingManager>, P::Initialize,
     [](MainManager& m) { m.GameObjectPoolingManager->Initialize(); }, nullptr},
    {"SceneLoadCheck", Add<SceneLoadCheck>, Slot<&MainManager::sceneLoadCheck>, P::Initialize,
     [](MainManager& m) { m.sceneLoadCheck->Initialize(); }, nullptr},
    {"CurrencyManager", Add<CurrencyManager>, Slot<&MainManager::currencyManager>, P::Initialize,
     [](MainManager& m) { m.currencyManager->Initialize(); }, nullptr},
    {"DataManager", MakeDataManager, Slot<&MainManager::dataManager>, P::Initialize,
     [](MainManager& m) { m.dataManager->Initialize(); }, nullptr},
    {"DynamicDifficultyController", Add<DynamicDifficultyController>, Slot<&MainManager::dynamicDifficultyController>, P::Initialize,
     [](MainManager& m) { m.dynamicDifficultyController->Initialize(); }, nullptr},
    {"IAPManager", MakeIAPManager, Slot<&MainManager::iapManager>, P::Initialize,
     [](MainManager& m) { m.iapManager->Initialize(); }, nullptr},
    {"FirebaseManager", Add<FirebaseManager>, Slot<&MainManager::firebaseManager>, P::Initialize,
     [](MainManager& m) { m.firebaseManager->Initialize(); }, nullptr},
    // With a forced refresh.
    {"RemoteConfigManager", Add<RemoteConfigManager>, Slot<&MainManager::remoteConfigManager>, P::Initialize,
     [](MainManager& m) { m.remoteConfigManager->Initialize(true); }, nullptr},
    {"AdsManager", MakeAdsManager, Slot<&MainManager::adsManager>, P::Initialize,
     [](MainManager& m) { m.adsManager->Initialize(); }, nullptr},
    {"FacebookManager", Add<FacebookManager>, Slot<&MainManager::facebookManager>, P::Initialize,
     [](MainManager& m) { m.facebookManager->Initialize(); }, nullptr},
    {"GameStateManager", Add<GameStateManager>, Slot<&MainManager::gameStateManager>, P::Initialize,
     [](MainManager& m) { m.gameStateManager->Initialize(); }, nullptr},
    {"AnalyticsManager", Add<AnalyticsManager>, Slot<&MainManager::analyticsManager>, P::Initialize,
     [](MainManager& m) { m.analyticsManager->Initialize(); }, nullptr},
    {"DebugTools", MakeDebugTools, nullptr, P::Initialize, StartDebugTools, nullptr},
    {"AnalyticsParamProvider", Add<AnalyticsParamProvider>, Slot<&MainManager::analyticsParamProvider>, P::Never,
     nullptr, nullptr},
    // Stateless: nothing to start.
    {"RewardController", Add<RewardController>, Slot<&MainManager::rewardController>, P::Never, nullptr, nullptr},
    {"GameLocalizationManager", Add<GameLocalizationManager>, Slot<&MainManager::gameLocalizationManager>, P::Continuation,
     nullptr, StartLocalization},
    {"AudioManager", MakeAudioManager, Slot<&MainManager::audioManager>, P::AfterRemoteConfig,
     [](MainManager& m) { m.audioManager->Initialize(); }, nullptr},
    {"AdjustManager", Add<AdjustManager>, Slot<&MainManager::adjustManager>, P::AfterRemoteConfig,
     [](MainManager& m) { m.adjustManager->Initialize(m.remoteConfigManager.Get(), m.firebaseManager.Get()); }, nullptr},
    {"NotificationManager", Add<NotificationManager>, Slot<&MainManager::notificationManager>, P::AfterRemoteConfig,
     [](MainManager& m) { m.notificationManager->Initialize(); }, nullptr},
    {"DebugCommands", nullptr, nullptr, P::AfterRemoteConfig, RunDebugCommands, nullptr},
    // The backend client's runner with the run's game id; the attribution manager starts it.
    {"TavroApiRunner", [](GameObject& object, GameAssets&) { return MakeTavroApiRunner(object); }, nullptr, P::Never,
     nullptr, nullptr},
    // Publishes the manager scene's registry for code outside any one scene.
    {"GlobalInstaller", Add<GlobalInstaller>, nullptr, P::Never, nullptr, nullptr},
};
// clang-format on

constexpr bool RowsStartAsTheirPhaseSays() {
    // Evaluated by the compiler over the whole table, so a badly filled row stops the build
    // instead of failing at start-up.
    for (const auto& row : kManagers) {
        // These two phases call the plain start function. Never and Continuation rows must leave
        // it null.
        const bool sync = row.phase == P::Initialize || row.phase == P::AfterRemoteConfig;
        // Compares both ways: an Initialize row without a start fails, and so does a Never row
        // that has one.
        if (sync != (row.start != nullptr)) return false;
        // The same two-way rule for startAsync, which belongs to Continuation alone. A
        // Continuation row with a plain start is already rejected by the check above.
        if ((row.phase == P::Continuation) != (row.startAsync != nullptr)) return false;
        // A slot needs a component to store, so it requires a factory. The reverse is allowed:
        // DebugTools and GlobalInstaller have a factory but no slot.
        if (row.slot && !row.factory) return false;
    }
    return true;
}
static_assert(RowsStartAsTheirPhaseSays(), "a manager row's start does not fit its phase");

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and
// callers can keep it but not change the rows.
std::span<const ManagerRow> ManagerTable() { return kManagers; }

}  // namespace Game::Scripts::Framework::Boot
