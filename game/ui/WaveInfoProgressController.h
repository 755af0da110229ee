#pragma once
// The wave strip of the top bar: one node per wave of the level, marked by
// kind (start, standard, chest offer, boss end, standard end), each finished
// wave ticked off, and the connector of the running wave handed to the top
// bar as its progress fill.
#include <vector>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"
#include "game/framework/data/LevelData.h"

class PunchAnim;

namespace engine {
class Image;
}

namespace Game::Scripts::QuarryRaiders::Level {
class WaveManager;
}

namespace Game::Scripts::QuarryRaiders::UI::InGame {

class WaveProgressConnectNode : public engine::Component {
public:
    engine::Image* waveProgressImage = nullptr;
    engine::GameObject* waveCompletedObject = nullptr;
    PunchAnim* waveCompletedAnim = nullptr;

    virtual void WaveCompletedAction();
};

class WaveInfoProgressController : public engine::Component, public IInitializable {
public:
    engine::Transform* objectTargetTransform = nullptr;
    engine::Transform* waitingTransform = nullptr;
    // Node templates: objects carrying a WaveProgressConnectNode, copied once per wave.
    engine::Prefab startProgressNode;
    engine::Prefab endProgressNodeBoss;
    engine::Prefab endProgressNodeStandard;
    engine::Prefab chestProgressNode;
    engine::Prefab standardProgressNode;
    std::vector<WaveProgressConnectNode*> waveInfoProgressNodeList;
    int _waveCount = 0;  // waves finished so far
    Level::WaveManager* _waveManager = nullptr;

    void Initialize() override;
    void SetWaveProgress(const Level::CreatedLevelData& levelData);
    // The connector of the running wave; none once every wave is finished.
    engine::Image* GetProgressImage() const;
    void WaveStoped(const EventArgsPtr& args);
    void CleanProgress();
    void TestLevelData(const Level::LevelData& levelData);
};

}  // namespace Game::Scripts::QuarryRaiders::UI::InGame
