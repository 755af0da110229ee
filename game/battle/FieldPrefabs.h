#pragma once
// The field economy's part of a level scene: the miners with their manager,
// the drop manager, the tower, the sky, the battle camera and the theme
// backdrops, built from the authored field layout (content/field.json).
//
// The level scene builder places the result and connects it to what it builds
// itself: every miner reads the level's game flow (Field::SetGameFlow), the
// miners manager and the team boosters reach the head-up display's miner area
// (PlayerMinersManager::inGameMinerArea, TeamBoosterManager::_inGameMinerArea),
// and the game flow reports tower hits to Field::tower.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/anim/SkeletonData.h"
#include "game/framework/GameEnums.h"

namespace Game::Scripts::QuarryRaiders {

namespace Level {
class PlayerMinersManager;
class PlayerMinerController;
}  // namespace Level
class CurrencyDropManager;
class TowerController;
class SkyController;
class CameraController;
class ThemeActiveController;

struct FieldLayout {
    engine::Color skyDefaultColor = engine::Color::white();
    engine::Color skyAnimationColor = engine::Color::red();
    std::vector<std::string> backdrops;  // one per theme index
    int minerSlots = 1;  // each slot is a miner built with the field, so at most kMaxMinerSlots
    int dropSpawnCount = 3;  // every this-many-th red kill drops
    // The miners' clips, the mining ones with their "MINE" beats.
    std::shared_ptr<const engine::SkeletonData> minerSkeleton;

    static constexpr int kMaxMinerSlots = 100;

    // Throws base::FormatException on a malformed layout (bad colours, no miner
    // skeleton, a miner slot count outside 0 to kMaxMinerSlots).
    static FieldLayout FromJson(const nlohmann::ordered_json& doc);
};

// content/field.json of `contentDir`.
FieldLayout ShippedFieldLayout(const std::filesystem::path& contentDir);

struct Field {
    engine::GameObject* root = nullptr;
    Level::PlayerMinersManager* minersManager = nullptr;
    std::vector<Level::PlayerMinerController*> miners;  // slot order, all waiting
    CurrencyDropManager* currencyDropManager = nullptr;
    TowerController* tower = nullptr;
    SkyController* sky = nullptr;
    CameraController* camera = nullptr;
    ThemeActiveController* themes = nullptr;

    // Every miner reads whether a wave is coming from `flow` (the game flow's `flow`).
    void SetGameFlow(const std::function<FightSystem::GameFlow()>& flow) const;
};

// Builds the field under `parent` (a root of the scene being built when null).
// Nothing is started: the level's IInitializable pass, or a test, does that.
Field BuildField(engine::Transform* parent, const FieldLayout& layout);

}  // namespace Game::Scripts::QuarryRaiders
