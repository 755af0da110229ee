#pragma once
// The registry's start-up, walking the manager table: the Initialize rows, then
// the start continuation - the Continuation rows awaited, a short settle, the
// wait for remote configuration, the AfterRemoteConfig rows - and last the
// loader scene that brings the first content scene in.
#include "engine/Routine.h"
#include "game/framework/MainManager.h"

namespace Game::Scripts::Framework::Boot {

class TableStartUp final : public IStartUpSequence {
public:
    // Time budgets of the start continuation, in game seconds.
    static constexpr float kLocalizationSettleSeconds = 0.5f;
    static constexpr float kRemoteConfigTimeoutSeconds = 8.0f;
    static constexpr float kRemoteConfigSettleSeconds = 0.25f;

    void StartManagers(MainManager& registry) override;
    engine::Routine Continue(MainManager& registry) override;
};

}  // namespace Game::Scripts::Framework::Boot
