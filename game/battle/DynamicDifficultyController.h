#pragma once
// Raises enemy strength once the player has won more than `startLevel` levels
// since install, and counts lost levels in a row. Lives in the manager scene for
// the whole run; its counters are preferences.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/liveops/LiveOpsPorts.h"

namespace Game::Scripts::QuarryRaiders::Data {

class DynamicDifficultyController : public engine::Component, public Game::Scripts::SDK::ILoseStreakSource {
public:
    int activeWinStreaks = 0;
    int activeLoseStreaks = 0;
    float enemyTeamDamageAddValue = 0;
    float enemyTeamHealthAddValue = 0;
    float WinDamageAddMultiplier = 0;
    float WinHealthAddMultiplier = 0;
    int difficultyFacilitationActiveFailLimit = 1;
    int startLevel = 20;

    void Initialize();
    // The analytics' fail count: levels lost in a row.
    int ActiveLoseStreaks() const override { return activeLoseStreaks; }
    void CalculateDynamicDifficultyValues();
    void OnLevelSuccess(const EventArgsPtr& args);
    void OnLevelFailed(const EventArgsPtr& args);
    void OnRemoteConfigFetchCompleted(const EventArgsPtr& args);
};

}  // namespace Game::Scripts::QuarryRaiders::Data
