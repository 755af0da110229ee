#pragma once
// Decides the waves of the level scene: the hand-made level the table holds for
// the saved level, else one generated from the generation settings. Built on
// the first request and kept for the rest of the scene.
#include <memory>

#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "game/battle/LevelGeneration.h"
#include "game/framework/data/LevelData.h"

class LevelListDataContainer;

namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel {

class LevelGenerationManager : public engine::Component, public engine::IInjectable {
public:
    static LevelGenerationManager* Instance;
    ~LevelGenerationManager() override;

    std::shared_ptr<LevelListDataContainer> levelListDataContainer;
    std::shared_ptr<const LevelGenerationData> levelGenerationData;
    CreatedLevelData createdLevelData;
    int previewLevelToGenerate = 0;
    bool _setLevelData = false;

    // The scene container's injection hook: makes this the shared instance.
    void Initialize();
    void Inject(engine::SceneRegistry&) override { Initialize(); }

    const CreatedLevelData& GetLevelData();
    CreatedLevelData GenerateLevel(int level) const;
    // Editor tool: generates previewLevelToGenerate into createdLevelData.
    void GenerateLevelButton();
};

}  // namespace Game::Scripts::QuarryRaiders::Level::NewBalanceSystemLevel
