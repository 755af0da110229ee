/*
 * Provides the steps that bring the game up and a few hooks for steering and watching it. LoadGame
 * fills GameAssets::Current() and registers the scenes, and StartGame then requests the manager
 * scene, which is built from those assets, so the calls must come in that order. The two trace
 * functions each store one callback, so a second call replaces the earlier observer.
 */
#include "game/boot/Boot.h"

#include <memory>
#include <utility>

#include "base/Log.h"
#include "base/Task.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "game/battle/BattlePrefabs.h"
#include "game/boot/Backend.h"
#include "game/boot/GameAssets.h"
#include "game/boot/Scenes.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MainManager.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/liveops/LocalizationContent.h"
#include "game/ui/CharacterSpeakingManager.h"
#include "platform/localization/DesktopLocalizationPackage.h"
#include "platform/StandIns.h"

namespace Game::Scripts::Framework::Boot {

void UseDesktopServices(const std::filesystem::path& dataDir, const std::filesystem::path& contentDir) {
    platform::InstallDesktopStandIns(dataDir, contentDir / "store_catalogue.json", engine::Settings::Current());
}

void LoadGame(const std::filesystem::path& contentDir) {
    namespace fight = Game::Scripts::QuarryRaiders::FightSystem;
    // The lambda holds its own copy of the folder, because the package may ask for the catalogue
    // after LoadGame has returned.
    platform::localization::InstallPackage(std::make_shared<platform::localization::DesktopLocalizationPackage>(
        [contentDir] { return Game::Scripts::SDK::Localization::LoadLocalizationCatalog(contentDir / Game::Scripts::SDK::Localization::kLocalizationFolder); }));
    auto& assets = GameAssets::Current();
    assets.LoadContent(contentDir);
    // Known before the manager scene builds its pools.
    for (auto id : fight::BattlePools()) assets.prefabs[base::EnumName(id)] = fight::BattlePrefab(id);
    RegisterGameScenes();
    UseBackendClient();
}

// The load is asynchronous, so the scene cannot be expected to be open when this returns.
void StartGame() { engine::SceneManager::LoadSceneAsync(LevelManager::kManagerScene, engine::LoadSceneMode::Single); }

namespace {

// The code is taken by value because the coroutine may still be waiting after SelectLanguage has
// returned and its caller's string is gone.
base::Task<void> SelectLanguageOnceStarted(std::string code) {
    auto select = Game::Scripts::SDK::Localization::GameLocalizationManager::SetLanguageOnceStarted(code);
    bool selected = co_await select;
    if (!selected) base::LogWarning("[Boot] Language " + code + " matches no language; the game keeps its own.");
}

}  // namespace

void SelectLanguage(const std::string& code) { base::FireAndForget(SelectLanguageOnceStarted(code), "[Boot]"); }

bool RewardedAdReady() {
    auto* main = MainManager::Instance;
    // Each link is tested in turn, so a call before the managers exist gives false.
    auto* ads = main && main->adsManager ? main->adsManager.Get() : nullptr;
    return ads && ads->rewardedAdsController && ads->rewardedAdsController->IsReady();
}

void TraceEvents(std::function<void(const std::string& eventName)> observer) {
    // The event's arguments are ignored; the observer gets only the enumerator's name.
    CurrentBusTrace().onRaise = [observer = std::move(observer)](EventTypes type, const EventArgsPtr&) {
        observer(base::EnumName(type));
    };
}

void TraceSpeech(std::function<void(const std::string& balloon, const std::string& line)> observer) {
    Game::Scripts::QuarryRaiders::CurrentSpeechTrace().onLineTyped = std::move(observer);
}

std::filesystem::path ShippedContentDir() { return ::detail::DefaultContentDir(); }

}  // namespace Game::Scripts::Framework::Boot
