/*
 * Holds the authored data that the scene builders draw on, reached through the current world. The
 * constructor sets defaults, and LoadContent replaces them with the tables of a content folder.
 * ReadPools turns each pool row into a function that looks its template up by name when an object
 * is made, so templates may be registered after loading. Those functions point back to this
 * object, so the pools must not build anything after it is gone.
 */
#include "game/boot/GameAssets.h"

#include "base/Errors.h"
#include "base/Log.h"
#include "game/battle/LevelGeneration.h"
#include "game/framework/AudioManager.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/DataManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/LevelLoader.h"
#include "game/framework/ParticlePoolingManager.h"
#include "game/framework/data/JsonRead.h"
#include "game/liveops/IAPDatas.h"
#include "game/ui/tutorial/TutorialContent.h"

namespace Game::Scripts::Framework::Boot {

GameAssets::GameAssets(engine::Engine&)
    : levelManager(std::make_shared<LevelManager>()),
      audio(ScriptableAudio::Default()),
      objectPools(std::make_shared<ScriptableGameObjectPooling>()),
      particlePools(std::make_shared<ScriptableParticlePooling>()),
      fillData([](DataManager& data) { detail::FillEmpty(data); }),
      levelGeneration(std::make_shared<Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel::LevelGenerationData>()),
      tutorials(std::make_shared<Game::Scripts::QuarryRaiders::Tutorial::TutorialContent>()) {}

// Goes by the current world, so a reference should not be kept once another world takes over.
GameAssets& GameAssets::Current() { return engine::World().Service<GameAssets>(); }

namespace {

// A pool whose template no part has registered yet gets a bare pooled object,
// so the pool still serves and returns.
engine::Prefab TemplateFor(GameAssets& assets, const std::string& name) {
    // The fallback below keeps its own copy of the name, since it is called long after this lookup
    // has returned.
    auto it = assets.prefabs.find(name);
    if (it != assets.prefabs.end()) return it->second;
    return [name](engine::GameObject& root) {
        root.name = name;
        root.AddComponent<GameObjectPoolElement>();
    };
}

}  // namespace

void GameAssets::LoadContent(const std::filesystem::path& dir) {
    // When a table throws, those read before it stay replaced, while fillData and the remembered
    // folder keep their earlier values.
    levelManager = detail::ReadContentFile(dir / "level_manager.json", LevelManager::FromJson);
    audio = detail::ReadContentFile(dir / "audio.json", ScriptableAudio::FromJson);
    detail::LoadTable(iapDatas, dir, "iap.json");
    detail::LoadTable(levelGeneration, dir, "level_generation.json");
    // Read into a local first, so a failed read leaves the current tutorials in place.
    std::shared_ptr<Game::Scripts::QuarryRaiders::Tutorial::TutorialContent> tutorialLists;
    detail::LoadTable(tutorialLists, dir, "tutorials.json");
    tutorials = tutorialLists;

    // ReadPools appends, so it needs fresh tables; otherwise a second load would add its rows to
    // those of the first.
    objectPools = std::make_shared<ScriptableGameObjectPooling>();
    particlePools = std::make_shared<ScriptableParticlePooling>();
    detail::ReadContentFile(dir / "pools.json", [this](const nlohmann::ordered_json& pools) { ReadPools(pools); });

    // The data tables are not read here but when fillData is called. A broken one therefore fails
    // only then, and the folder must still be there.
    fillData = [dir](DataManager& data) { detail::LoadInto(data, dir); };
    _contentDir = dir;
}

// A section missing from the file leaves its table empty and is no error.
void GameAssets::ReadPools(const nlohmann::ordered_json& pools) {
    // Templates are looked up when the manager scene is built, after every part
    // has registered its own.
    if (auto it = pools.find("GameObjectObjectPools"); it != pools.end()) {
        for (const auto& row : *it) {
            GameObjectPoolObjectInfo info;
            detail::Read(row, "PoolName", info.PoolName);
            // A size outside 0 to kMaxPoolSize throws here, before the row is added to the table.
            detail::ReadCount(row, "GameObjectPoolSize", info.GameObjectPoolSize, kMaxPoolSize);
            detail::Read(row, "goBackToPoolDisable", info.goBackToPoolDisable);
            // The pool's own name is the default template name. A row "RedMelee" with Prefab
            // "Goblin" looks up "Goblin", while a row "HitScore" without a Prefab looks up
            // "HitScore".
            std::string prefab = info.PoolName;
            detail::Read(row, "Prefab", prefab);
            info.Prefab = [this, prefab](engine::GameObject& root) { TemplateFor(*this, prefab)(root); };
            objectPools->GameObjectObjectPools.push_back(std::move(info));
        }
    }
    if (auto it = pools.find("ParticleObjectPools"); it != pools.end()) {
        for (const auto& row : *it) {
            ParticlePoolObjectInfo info;
            detail::Read(row, "PoolName", info.PoolName);
            detail::ReadCount(row, "ParticlePoolSize", info.ParticlePoolSize, kMaxPoolSize);
            std::string prefab = info.PoolName;
            detail::Read(row, "Particle", prefab);
            // Does its own lookup instead of using TemplateFor because the fallback differs: an
            // unregistered effect needs a particle system, not a pool element.
            info.Particle = [this, prefab](engine::GameObject& root) {
                auto found = prefabs.find(prefab);
                if (found != prefabs.end()) {
                    found->second(root);
                } else {
                    // A played effect deactivates when done and so goes back to its pool.
                    root.name = prefab;
                    root.AddComponent<engine::ParticleSystem>()->stopAction = engine::ParticleSystem::StopAction::Disable;
                }
            };
            particlePools->ParticleObjectPools.push_back(std::move(info));
        }
    }
}

std::filesystem::path GameAssets::ContentDir() const {
    // The path is empty until a load has succeeded, and the shipped folder stands in until then.
    return _contentDir.empty() ? detail::DefaultContentDir() : _contentDir;
}

}  // namespace Game::Scripts::Framework::Boot
