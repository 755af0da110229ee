#pragma once
// The level's miners: the ones still waiting for their slot to be bought (their
// objects inactive) and the working ones. It starts the working miners one by
// one when a wave starts and idles them all when it stops, so no gold is mined
// between waves.
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/battle/MinerAreaBase.h"
#include "game/battle/PlayerMinerController.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::QuarryRaiders::Level {

class PlayerMinersManager : public engine::Component, public IInitializable {
public:
    // Time between two miners' starts at a wave start.
    static constexpr float kStaggerSeconds = 0.2f;

    std::vector<engine::Ref<PlayerMinerController>> activePlayerMinerControllers;
    // Filled in the scene in slot order.
    std::vector<engine::Ref<PlayerMinerController>> waitingPlayerMinerControllers;
    engine::TimerHandle waveStartedDisposable;
    // The head-up display's miner area, told of every miner added without a purchase.
    engine::Ref<MinerAreaBase> inGameMinerArea;

    void Initialize() override;
    // Puts the first waiting miner to work (nothing when none waits).
    void ForceMinerAdd(bool withMusic);
    // Puts the waiting miner of that slot to work; nothing when none waits with it.
    void MinerAdd(int minerID);
    bool MinerAddAvailable() const { return !waitingPlayerMinerControllers.empty(); }

    void WaveStarted(const EventArgsPtr& args);
    void WaveStoped(const EventArgsPtr& args);
};

}  // namespace Game::Scripts::QuarryRaiders::Level
