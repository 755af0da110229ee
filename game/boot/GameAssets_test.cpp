/*
 * Checks how GameAssets turns a content folder into pools, using small JSON files in a temporary
 * folder. One test makes objects from the loaded pools and looks at which template each came from;
 * the other feeds in pool sizes that must be refused and compares the whole error text. Both write
 * just three tables, so they also rely on LoadContent accepting a folder without the remaining
 * ones.
 */
#include "game/boot/GameAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/Errors.h"
#include "base/testing/TempFolder.h"
#include "engine/ui/ParticleBurst.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ParticlePoolingManager.h"

namespace {

using Game::Scripts::Framework::Boot::GameAssets;

// Tells a registered template's object from a bare one.
struct Marker : engine::Component {};

// A content folder with the tables LoadContent reads first and the given pools table.
void WriteContent(const base::fixtures::TempFolder& folder, const std::string& pools) {
    folder.Write("level_manager.json", R"({"levelType": "Scene", "MainMenuScene": "Menu", "scenes": ["A", "B"]})");
    folder.Write("audio.json", R"({"audioData": []})");
    folder.Write("pools.json", pools);
}

TEST(GameAssetsTest, ShippedPoolTablesUseTheRegisteredTemplatesOrBareObjects) {
    base::fixtures::TempFolder folder;
    const std::filesystem::path dir = folder.Path();
    WriteContent(folder, R"({"GameObjectObjectPools": [
        {"PoolName": "RedMelee", "Prefab": "Goblin", "GameObjectPoolSize": 2, "goBackToPoolDisable": true},
        {"PoolName": "HitScore", "GameObjectPoolSize": 1}],
      "ParticleObjectPools": [{"PoolName": "GoldParticle", "ParticlePoolSize": 3}]})");
    engine::Engine world;
    // Declared after the world it is built from, so it is destroyed before it.
    GameAssets assets(world);
    assets.LoadContent(dir);
    // Registered after LoadContent on purpose: the pool must find the template when an object is
    // made, not when the table is read.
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
    // The row's pool is called RedMelee, so the name Goblin and the Marker together show that the
    // Prefab field decided the template.
    EXPECT_EQ(goblin->name, "Goblin");
    EXPECT_NE(goblin->GetComponent<Marker>(), nullptr);
    // This row names no Prefab and nothing is registered as "HitScore", so the bare pooled object
    // is expected.
    auto* bare = engine::Instantiate(objectPools[1].Prefab);
    EXPECT_NE(bare->GetComponent<GameObjectPoolElement>(), nullptr);
    // No template exists for "GoldParticle" either, but a particle pool falls back to an object
    // with a particle system.
    auto* effect = engine::Instantiate(assets.particlePools->ParticleObjectPools[0].Particle);
    EXPECT_NE(effect->GetComponent<engine::ParticleSystem>(), nullptr);
    EXPECT_EQ(assets.particlePools->ParticleObjectPools[0].ParticlePoolSize, 3);
}

// Start-up pool sizes make that many objects: a size that would exhaust memory
// (or makes no sense) is refused before anything is made.
TEST(GameAssetsTest, PoolSizesOutsideTheBoundOrOfTheWrongTypeFailNamingTheFile) {
    // Pins the bound because the messages below spell out 1000; a change to it has to be made in
    // both places.
    EXPECT_EQ(GameAssets::kMaxPoolSize, 1000);
    // The cases cover a size above the range, one below it, one of the wrong type, and one just
    // past the limit in the particle table. 2000000000 still fits a 32-bit int, so it gets past
    // the type check and fails the range check, which has a different message.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"GameObjectObjectPools": [{"PoolName": "HitScore", "GameObjectPoolSize": 2000000000}]})",
         "Field 'GameObjectPoolSize' must be a count from 0 to 1000, not 2000000000."},
        {R"({"GameObjectObjectPools": [{"PoolName": "HitScore", "GameObjectPoolSize": -5}]})",
         "Field 'GameObjectPoolSize' must be a count from 0 to 1000, not -5."},
        {R"({"GameObjectObjectPools": [{"PoolName": "HitScore", "GameObjectPoolSize": "ten"}]})",
         "Field 'GameObjectPoolSize' must be a whole number from -2147483648 to 2147483647, not \"ten\"."},
        {R"({"ParticleObjectPools": [{"PoolName": "GoldParticle", "ParticlePoolSize": 1001}]})",
         "Field 'ParticlePoolSize' must be a count from 0 to 1000, not 1001."},
    };
    engine::Engine world;
    base::fixtures::TempFolder folder;
    for (const auto& [pools, error] : cases) {
        WriteContent(folder, pools);
        // A new object for each case, so nothing from a failed load carries over; only pools.json
        // changes in the shared folder.
        GameAssets assets(world);
        try {
            assets.LoadContent(folder.Path());
            // Reached only when the load did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "read " << pools;
        } catch (const base::FormatException& e) {
            // The message must name the full path of the file, so a broken table can be found from
            // the log alone.
            EXPECT_EQ(e.Message(), "[ContentLoader] " + folder.File("pools.json") + ": " + error);
        }
    }
    // The limit itself is allowed: 1000 loads, while 1001 was refused above.
    WriteContent(folder, R"({"GameObjectObjectPools": [{"PoolName": "HitScore", "GameObjectPoolSize": 1000}]})");
    GameAssets assets(world);
    assets.LoadContent(folder.Path());
    EXPECT_EQ(assets.objectPools->GameObjectObjectPools.at(0).GameObjectPoolSize, 1000);
}

}  // namespace
