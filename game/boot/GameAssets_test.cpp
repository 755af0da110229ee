#include "game/boot/GameAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/ui/ParticleBurst.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ParticlePoolingManager.h"

namespace {

using Game::Scripts::Framework::Boot::GameAssets;

// Tells a registered template's object from a bare one.
struct Marker : engine::Component {};

TEST(GameAssetsTest, ShippedPoolTablesUseTheRegisteredTemplatesOrBareObjects) {
    const auto dir = std::filesystem::temp_directory_path() / ("quarry_pools_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "level_manager.json") << R"({"levelType": "Scene", "MainMenuScene": "Menu", "scenes": ["A", "B"]})";
    std::ofstream(dir / "audio.json") << R"({"audioData": []})";
    std::ofstream(dir / "pools.json") << R"({"GameObjectObjectPools": [
        {"PoolName": "RedMelee", "Prefab": "Goblin", "GameObjectPoolSize": 2, "goBackToPoolDisable": true},
        {"PoolName": "HitScore", "GameObjectPoolSize": 1}],
      "ParticleObjectPools": [{"PoolName": "GoldParticle", "ParticlePoolSize": 3}]})";
    engine::Engine world;
    GameAssets assets(world);
    assets.LoadContent(dir);
    std::filesystem::remove_all(dir);
    assets.prefabs["Goblin"] = [](engine::GameObject& root) {
        root.name = "Goblin";
        root.AddComponent<GameObjectPoolElement>();
        root.AddComponent<Marker>();
    };

    ASSERT_EQ(assets.levelManager->scenes.size(), 2u);
    EXPECT_EQ(assets.levelManager->MainMenuScene.scenePath, "Menu");
    EXPECT_EQ(assets.ContentDir(), dir);  // the lane's table comes from the same folder
    const auto& objectPools = assets.objectPools->GameObjectObjectPools;
    ASSERT_EQ(objectPools.size(), 2u);
    EXPECT_EQ(objectPools[0].GameObjectPoolSize, 2);
    EXPECT_TRUE(objectPools[0].goBackToPoolDisable);
    auto* goblin = engine::Instantiate(objectPools[0].Prefab);
    EXPECT_EQ(goblin->name, "Goblin");
    EXPECT_NE(goblin->GetComponent<Marker>(), nullptr);
    auto* bare = engine::Instantiate(objectPools[1].Prefab);
    EXPECT_NE(bare->GetComponent<GameObjectPoolElement>(), nullptr);
    auto* effect = engine::Instantiate(assets.particlePools->ParticleObjectPools[0].Particle);
    EXPECT_NE(effect->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_EQ(assets.particlePools->ParticleObjectPools[0].ParticlePoolSize, 3);
}

}  // namespace
