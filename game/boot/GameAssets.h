#pragma once
// The authored assets the scene builders put into the scenes: the level order,
// the sound table, the pooling tables, the object templates and the data
// tables. One per world. The runner fills it from the content folder; tests
// fill it with small fixtures in code.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"

class LevelManager;
class ScriptableAudio;
class ScriptableGameObjectPooling;
class ScriptableParticlePooling;
class DataManager;
class IAPDatas;
namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel {
struct LevelGenerationData;
}
namespace Game::Scripts::QuarryRaiders::Tutorial {
struct TutorialContent;
}

namespace Game::Scripts::Framework::Boot {

class GameAssets {
public:
    explicit GameAssets(engine::Engine&);

    std::shared_ptr<LevelManager> levelManager;
    std::shared_ptr<ScriptableAudio> audio;
    std::shared_ptr<ScriptableGameObjectPooling> objectPools;
    std::shared_ptr<ScriptableParticlePooling> particlePools;
    // Fills the data manager's tables when the manager scene is built (empty
    // tables unless content or a fixture is given).
    std::function<void(DataManager&)> fillData;
    // The product table of the purchase manager (an empty table unless content gives one).
    std::shared_ptr<IAPDatas> iapDatas;
    // Object templates by name, for the pooling tables (LoadContent registers
    // the battle's own).
    std::map<std::string, engine::Prefab> prefabs;
    // The recipes of the levels the level table does not hold (a new asset's
    // defaults unless content or a fixture is given).
    std::shared_ptr<const Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel::LevelGenerationData> levelGeneration;
    // The scenes' tutorial lists (none unless content or a fixture gives them).
    std::shared_ptr<const Game::Scripts::QuarryRaiders::Tutorial::TutorialContent> tutorials;

    // Objects a pool makes at start-up, at most. Pools grow on demand past their
    // authored size, so a larger start-up size buys nothing but memory; a table
    // asking for more (or for a negative size) is refused as broken.
    static constexpr int kMaxPoolSize = 1000;

    // Reads every shipped table under `dir` (see content/); a table that cannot
    // be read throws naming its file.
    void LoadContent(const std::filesystem::path& dir);
    // The folder LoadContent read; the shipped content folder before that.
    std::filesystem::path ContentDir() const;

    static GameAssets& Current();

private:
    void ReadPools(const nlohmann::ordered_json& pools);

    std::filesystem::path _contentDir;
};

}  // namespace Game::Scripts::Framework::Boot
