#include "game/boot/Boot.h"

#include <memory>
#include <utility>

#include "engine/SceneManager.h"
#include "game/battle/BattlePrefabs.h"
#include "game/boot/GameAssets.h"
#include "game/boot/Scenes.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/MainManager.h"
#include "platform/remoteconfig/DesktopRemoteConfigService.h"

namespace Game::Scripts::Framework::Boot {

void UseDesktopServices(const std::filesystem::path& dataDir) {
    namespace rc = platform::remoteconfig;
    rc::SetDefaultService(std::make_shared<rc::DesktopRemoteConfigService>(dataDir / rc::DesktopRemoteConfigService::kFileName));
}

void LoadGame(const std::filesystem::path& contentDir) {
    namespace fight = Game::Scripts::QuarryRaiders::FightSystem;
    auto& assets = GameAssets::Current();
    assets.LoadContent(contentDir);
    // Known before the manager scene builds its pools.
    for (auto id : fight::BattlePools()) assets.prefabs[base::EnumName(id)] = fight::BattlePrefab(id);
    RegisterGameScenes();
}

void StartGame() { engine::SceneManager::LoadSceneAsync(LevelManager::kManagerScene, engine::LoadSceneMode::Single); }

void TraceEvents(std::function<void(const std::string& eventName)> observer) {
    CurrentBusTrace().onRaise = [observer = std::move(observer)](EventTypes type, const EventArgsPtr&) {
        observer(base::EnumName(type));
    };
}

}  // namespace Game::Scripts::Framework::Boot
