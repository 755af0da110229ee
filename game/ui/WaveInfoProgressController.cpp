#include "game/ui/WaveInfoProgressController.h"

#include "game/battle/BattleServices.h"
#include "game/battle/WaveManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PunchAnim.h"

namespace Game::Scripts::QuarryRaiders::UI::InGame {

void WaveProgressConnectNode::WaveCompletedAction() {
    if (waveCompletedObject) waveCompletedObject->SetActive(true);
    if (waveCompletedAnim) waveCompletedAnim->Punch();
}

void WaveInfoProgressController::Initialize() {
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::WaveStoped, EventHandler::Of<&WaveInfoProgressController::WaveStoped>(this), true);
}

void WaveInfoProgressController::SetWaveProgress(const Level::CreatedLevelData& levelData) {
    const auto& waves = levelData.waves;
    const std::vector<FightSystem::WaveType> noTypes;
    const auto& types = _waveManager ? _waveManager->GetWaveTypes() : noTypes;
    for (std::size_t w = 0; w < waves.size(); ++w) {
        const engine::Prefab* node = &standardProgressNode;
        if (w == 0)
            node = &startProgressNode;
        else if (waves[w].HasBossWave())
            node = &endProgressNodeBoss;
        else if (w + 1 == waves.size())
            node = &endProgressNodeStandard;
        else if (w < types.size() && types[w] == FightSystem::WaveType::ChestOffer)
            node = &chestProgressNode;
        engine::GameObject* made = *node ? engine::Instantiate(*node, waitingTransform) : nullptr;
        auto* connect = made ? made->GetComponent<WaveProgressConnectNode>() : nullptr;
        if (!connect) {
            // A template without its node still holds the wave's place in the strip.
            if (!made) made = engine::GameObject::Create("WaveProgressNode", waitingTransform);
            connect = made->AddComponent<WaveProgressConnectNode>();
        }
        waveInfoProgressNodeList.push_back(connect);
    }
    // Laid out from the last wave to the first: the first wave's node ends up last.
    for (auto it = waveInfoProgressNodeList.rbegin(); it != waveInfoProgressNodeList.rend(); ++it)
        (*it)->transform().SetParent(objectTargetTransform, false);
}

engine::Image* WaveInfoProgressController::GetProgressImage() const {
    if (_waveCount < 0 || static_cast<std::size_t>(_waveCount) >= waveInfoProgressNodeList.size()) return nullptr;
    return waveInfoProgressNodeList[static_cast<std::size_t>(_waveCount)]->waveProgressImage;
}

void WaveInfoProgressController::WaveStoped(const EventArgsPtr&) {
    if (_waveCount >= 0 && static_cast<std::size_t>(_waveCount) < waveInfoProgressNodeList.size())
        waveInfoProgressNodeList[static_cast<std::size_t>(_waveCount)]->WaveCompletedAction();
    ++_waveCount;
}

void WaveInfoProgressController::CleanProgress() {
    for (auto* node : waveInfoProgressNodeList) engine::Destroy(node->gameObject());
    waveInfoProgressNodeList.clear();
}

void WaveInfoProgressController::TestLevelData(const Level::LevelData& levelData) {
    SetWaveProgress(Level::CreatedLevelData{levelData.waves});
}

}  // namespace Game::Scripts::QuarryRaiders::UI::InGame
