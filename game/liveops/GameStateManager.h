#pragma once
// Stops game time while an advertisement covers the screen and restarts it
// when the ad closes, unless the player had paused the game himself: the
// level flow freezes and restarts time for a player pause; this component only
// remembers the pause so that an ad's close does not undo it.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"

class GameStateManager : public engine::Component {
public:
    Game::Scripts::QuarryRaiders::FightSystem::GameState currentGameState =
        Game::Scripts::QuarryRaiders::FightSystem::GameState::Resumed;

    void Initialize();

    void OnPause(const EventArgsPtr& args);
    void OnResume(const EventArgsPtr& args);
    void AdsOpen(const EventArgsPtr& args);
    void AdsClose(const EventArgsPtr& args);
};
