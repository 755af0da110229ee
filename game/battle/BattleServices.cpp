/*
 * Looks up the manager-scene services through MainManager::Instance on each call and turns a
 * missing one into null, a dropped call or the given default. Nothing is cached here, so a service
 * that appears or goes away is noticed by the next call. The two pool helpers also catch what a
 * pool throws and log it, so the battle carries on without the object or effect. The four remote
 * readers share one template, which needs both the remote configuration and the data tables,
 * because the tables translate the key into its remote name.
 */
#include "game/battle/BattleServices.h"

#include "base/Log.h"
#include "engine/ui/ParticleBurst.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/ParticlePoolingManager.h"
#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/RcKeyContainer.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfigManager.h"
#include "game/liveops/RewardedAdsController.h"

namespace Game::Scripts::QuarryRaiders::detail {

EventManager* Bus() {
    auto* m = MainManager::Instance;
    return m && m->eventManager ? m->eventManager.get() : nullptr;
}

// Without a bus the event is dropped silently; it is not queued for later.
void Raise(EventTypes type, EventArgsPtr args) {
    if (auto* bus = Bus()) bus->InvokeEvent(type, std::move(args));
}

DataManager* Data() {
    auto* m = MainManager::Instance;
    return m ? m->dataManager.Get() : nullptr;
}

SDK::AnalyticsManager* Analytics() {
    auto* m = MainManager::Instance;
    return m ? m->analyticsManager.Get() : nullptr;
}

::RewardedAdsController* RewardedAds() {
    auto* m = MainManager::Instance;
    return m && m->adsManager ? m->adsManager->rewardedAdsController.Get() : nullptr;
}

void PlayAudio(AudioID id) {
    auto* m = MainManager::Instance;
    if (m && m->audioManager) m->audioManager->PlayAudio(id);
}

// Null has two causes here: no manager, which is not logged, and a pool that throws, which is.
engine::GameObject* TakeFromPool(GameObjectPoolID id) {
    auto* m = MainManager::Instance;
    if (!m || !m->GameObjectPoolingManager) return nullptr;
    try {
        return m->GameObjectPoolingManager->GetGameObject(id);
    } catch (const std::exception& e) {
        base::LogError("[Battle] Pool " + std::string(base::EnumName(id)) + " cannot serve: " + e.what());
        return nullptr;
    }
}

void PlayParticle(ParticlePoolID id, engine::Vector3 position, float scale) {
    auto* m = MainManager::Instance;
    if (!m || !m->particlePoolingManager) return;
    try {
        if (auto* particle = m->particlePoolingManager->GetParticle(id)) {
            // Place and scale are overwritten before Play, so whatever an earlier use left on the
            // pooled transform does not show.
            particle->transform().position(position);
            particle->transform().localScale(engine::Vector3(scale, scale, scale));
            particle->Play();
        }
    } catch (const std::exception& e) {
        base::LogError("[Battle] Particle pool " + std::string(base::EnumName(id)) + " cannot serve: " + e.what());
    }
}

// A player with nothing saved counts as level 0.
int SavedLevel() { return engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0); }

namespace {

// The remote value behind `key`, read by `get` from the remote configuration manager.
template <typename T, typename Get>
T Remote(FightSystem::RcKey key, T defaultValue, Get get) {
    // T is deduced from the default, so the type of the default also fixes the result type, and
    // `get` must return something convertible to it.
    auto* m = MainManager::Instance;
    auto* data = Data();
    if (!m || !m->remoteConfigManager || !data || !data->rcKeyContainer) return defaultValue;
    // The default is passed on to the getter as well, so the same fallback serves for a missing
    // manager and for the lookup itself.
    return get(*m->remoteConfigManager, data->rcKeyContainer->GetKey(key), defaultValue);
}

}  // namespace

bool RemoteBool(FightSystem::RcKey key, bool defaultValue) {
    return Remote(key, defaultValue, [](const RemoteConfigManager& rc, const std::string& name, bool d) {
        return rc.GetBool(name, d);
    });
}

float RemoteFloat(FightSystem::RcKey key, float defaultValue) {
    return Remote(key, defaultValue, [](const RemoteConfigManager& rc, const std::string& name, float d) {
        return rc.GetFloat(name, d);
    });
}

int RemoteInt(FightSystem::RcKey key, int defaultValue) {
    return Remote(key, defaultValue, [](const RemoteConfigManager& rc, const std::string& name, int d) {
        return rc.GetInt(name, d);
    });
}

std::string RemoteString(FightSystem::RcKey key, const std::string& defaultValue) {
    return Remote(key, defaultValue, [](const RemoteConfigManager& rc, const std::string& name, const std::string& d) {
        return rc.GetString(name, d);
    });
}

}  // namespace Game::Scripts::QuarryRaiders::detail
