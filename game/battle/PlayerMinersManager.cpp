/*
 * Moves miners from the waiting list to the working list and starts or idles the working ones with
 * the waves. MinerAdd does the move for a given slot, and ForceMinerAdd uses it for the first in
 * line. A wave start runs a repeating timer that starts one miner per tick, and any stop event
 * cancels it before idling them all.
 */
#include "game/battle/PlayerMinersManager.h"

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "game/battle/BattleServices.h"
#include "game/framework/EventManager.h"

namespace Game::Scripts::QuarryRaiders::Level {

void PlayerMinersManager::Initialize() {
    auto* bus = detail::Bus();
    if (!bus) return;
    bus->Register(EventTypes::WaveStarted, EventHandler::Of<&PlayerMinersManager::WaveStarted>(this), true);
    // A lost or won level idles the miners just as the end of a wave does.
    for (auto type : {EventTypes::WaveStoped, EventTypes::LevelFail, EventTypes::LevelSuccess})
        bus->Register(type, EventHandler::Of<&PlayerMinersManager::WaveStoped>(this), true);
}

void PlayerMinersManager::ForceMinerAdd(bool withMusic) {
    // Removes miners that no longer exist, so that front() below is a live one.
    std::erase_if(waitingPlayerMinerControllers, [](const auto& m) { return !m; });
    if (waitingPlayerMinerControllers.empty()) return;
    if (withMusic) detail::PlayAudio(AudioID::Buy);
    const int minerID = waitingPlayerMinerControllers.front()->minerID;
    MinerAdd(minerID);
    if (inGameMinerArea) inGameMinerArea->ForceMinerAdd(minerID);
}

void PlayerMinersManager::MinerAdd(int minerID) {
    auto it = std::find_if(waitingPlayerMinerControllers.begin(), waitingPlayerMinerControllers.end(),
                           [minerID](const auto& m) { return m && m->minerID == minerID; });
    if (it == waitingPlayerMinerControllers.end()) return;
    // Copied out first, because erasing makes the iterator invalid.
    engine::Ref<PlayerMinerController> miner = *it;
    waitingPlayerMinerControllers.erase(it);
    activePlayerMinerControllers.push_back(miner);
    miner->gameObject()->SetActive(true);
    // The index is the place in the working list: the third miner gets 2. It sets the speed, so it
    // comes before MineStart shows it.
    miner->SetActiveMinerIndex(static_cast<int>(activePlayerMinerControllers.size()) - 1);
    miner->MineStart();
}

void PlayerMinersManager::WaveStarted(const EventArgsPtr&) {
    waveStartedDisposable.Dispose();
    const std::size_t ticks = activePlayerMinerControllers.size();
    if (ticks == 0) return;
    // One tick per miner working now; a miner added meanwhile starts by itself.
    auto next = std::make_shared<std::size_t>(0);
    waveStartedDisposable = StartTimer(
        kStaggerSeconds,
        [this, next, ticks] {
            const std::size_t i = (*next)++;
            // With three miners the third tick raises the count to 3 and ends the timer, then
            // still starts its own miner.
            if (*next >= ticks) waveStartedDisposable.Dispose();
            if (i < activePlayerMinerControllers.size())
                if (auto* miner = activePlayerMinerControllers[i].Get()) miner->MineStart();
        },
        engine::Clock::Game, true);
}

void PlayerMinersManager::WaveStoped(const EventArgsPtr&) {
    // Comes first, or a tick still due could set a miner swinging after it was idled.
    waveStartedDisposable.Dispose();
    for (auto& miner : activePlayerMinerControllers)
        if (miner) miner->MineEnd();
}

}  // namespace Game::Scripts::QuarryRaiders::Level
