#pragma once
// Object templates of the battle's pooled objects (fighters, projectiles, the
// damage number), the fighters' skeleton, and the lane of a level scene with
// its managers, spawn points, walk-off points, ground and join trigger.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/anim/SkeletonData.h"
#include "game/framework/PoolIds.h"

class ScriptableGameObjectPooling;

namespace Game::Scripts::QuarryRaiders {
class MultiDamageManager;
}

namespace Game::Scripts::QuarryRaiders::FightSystem {

class CharacterManager;
class TeamBoosterManager;
class ProjectileManager;

// Layers of the lane; set up once per world by BuildBattlefield.
inline constexpr int kBlueTeamLayer = 8;
inline constexpr int kRedTeamLayer = 9;
inline constexpr int kGroundLayer = 10;
void SetUpBattleLayers();

// A new child of `parent` at local position `local`.
engine::GameObject* PlaceChild(engine::Transform& parent, const std::string& name, engine::Vector3 local = {});

// The fighters' clips: idle, walk, attack (with its "HIT" beat), die, spawn;
// and the skins the loaded content names (character cards, enemy theme skins).
std::shared_ptr<const engine::SkeletonData> FighterSkeleton();

// Templates by pool: fighter templates for BlueMelee, BlueArcher, RedMelee,
// RedArcher, RedBoss1..4; projectile templates for the four projectile pools;
// HitScore; the currency drop and its magnet; the skills' MeteorSkill and
// RocketBooster. Empty for any other id.
engine::Prefab BattlePrefab(GameObjectPoolID id);
// The pools BattlePrefab has a template for.
std::span<const GameObjectPoolID> BattlePools();
// Adds the battle's pools (with `size` objects each) to a pooling table.
void AddBattlePools(ScriptableGameObjectPooling& pooling, int size);

struct Battlefield {
    engine::GameObject* root = nullptr;
    CharacterManager* characterManager = nullptr;
    TeamBoosterManager* teamBoosterManager = nullptr;
    ProjectileManager* projectileManager = nullptr;
    MultiDamageManager* multiDamageManager = nullptr;
    engine::GameObject* enemySpawnCheck = nullptr;
};

struct LaneLayout {
    float blueSpawnX = -6;       // blue fighters rise here
    float redSpawnX = 8;         // red fighters drop in here
    float blueOutSideX = 10;     // blue walk-off point (beyond the red side)
    float redOutSideX = -10;     // red walk-off point (the tower)
    float joinTriggerX = 6;      // red fighters join the fight when they cross it
    int spawnPointsPerSide = 3;  // spread along z
    // Starting values of both TeamBoosterData records ("blueTeamBoosterData",
    // "redTeamBoosterData"); empty: the record defaults.
    std::filesystem::path teamBoostersFile;
};

// The shipped lane: the layout above with team_boosters.json of `contentDir`.
LaneLayout ShippedLaneLayout(const std::filesystem::path& contentDir);

// Builds the lane under `parent` (a root of the scene being built when null).
// The managers are injected (their static instances set) but not started: the
// level's IInitializable pass, or a test, calls Initialize.
Battlefield BuildBattlefield(engine::Transform* parent = nullptr, const LaneLayout& layout = {});

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
