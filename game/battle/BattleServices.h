#pragma once
// The battle's way to the manager-scene services (event bus, data tables,
// pools, audio). Each answer may be absent - a level scene under test runs
// without some of them - and every caller copes with that.
#include <memory>
#include <string>

#include "engine/Math.h"
#include "game/framework/AudioManager.h"
#include "game/framework/EventArgs.h"
#include "game/framework/EventTypes.h"
#include "game/framework/GameEnums.h"
#include "game/framework/PoolIds.h"

class EventManager;
class DataManager;
class RewardedAdsController;
namespace Game::Scripts::SDK {
class AnalyticsManager;
}
namespace engine {
class GameObject;
}

namespace Game::Scripts::QuarryRaiders::detail {

EventManager* Bus();
void Raise(EventTypes type, EventArgsPtr args = nullptr);
DataManager* Data();
void PlayAudio(AudioID id);
SDK::AnalyticsManager* Analytics();
::RewardedAdsController* RewardedAds();
// An object from the pool, or null when the pool cannot serve it (logged).
engine::GameObject* TakeFromPool(GameObjectPoolID id);
// A pooled particle effect placed at `position`, scaled uniformly and played.
void PlayParticle(ParticlePoolID id, engine::Vector3 position, float scale);
// The saved "Level": levels won so far.
int SavedLevel();
// The remote switch behind `key`, or `defaultValue` when remote configuration
// or the key's name is not there.
bool RemoteBool(FightSystem::RcKey key, bool defaultValue);
// The remote number behind `key`, with the same fallback.
float RemoteFloat(FightSystem::RcKey key, float defaultValue);
int RemoteInt(FightSystem::RcKey key, int defaultValue);
std::string RemoteString(FightSystem::RcKey key, const std::string& defaultValue);

}  // namespace Game::Scripts::QuarryRaiders::detail
