/*
 * Four handlers on the game's event bus keep a record of the last pause or resume and switch
 * engine time off and on around an ad. The record is read when the ad closes, so a pause raised
 * while the ad is open also keeps time stopped. Initialize needs the main manager and its event
 * bus to exist.
 */
#include "game/liveops/GameStateManager.h"

#include "base/Log.h"
#include "engine/Time.h"
#include "game/framework/MainManager.h"

using Game::Scripts::QuarryRaiders::FightSystem::GameState;

void GameStateManager::Initialize() {
    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::OnPause, EventHandler::Of<&GameStateManager::OnPause>(this), false);
    bus.Register(EventTypes::OnResume, EventHandler::Of<&GameStateManager::OnResume>(this), false);
    bus.Register(EventTypes::AdsOpen, EventHandler::Of<&GameStateManager::AdsOpen>(this), false);
    bus.Register(EventTypes::AdsClose, EventHandler::Of<&GameStateManager::AdsClose>(this), false);
}

void GameStateManager::OnPause(const EventArgsPtr&) { currentGameState = GameState::Paused; }

void GameStateManager::OnResume(const EventArgsPtr&) { currentGameState = GameState::Resumed; }

// The time scale is written directly (not through the time-scale service), so a
// time-scale tween running meanwhile is left alone.
void GameStateManager::AdsOpen(const EventArgsPtr&) {
    base::LogInfo("Ads Open - Game Paused");
    engine::Time::timeScale(0.0f);
}

void GameStateManager::AdsClose(const EventArgsPtr&) {
    base::LogInfo("Ads Close");
    // Outside a pause the scale becomes exactly 1, whatever it was before the ad opened.
    if (currentGameState != GameState::Paused) engine::Time::timeScale(1.0f);
}
