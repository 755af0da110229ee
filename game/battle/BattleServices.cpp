#include "game/battle/BattleServices.h"

#include "base/Log.h"
#include "engine/ui/ParticleBurst.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/ParticlePoolingManager.h"

namespace Game::Scripts::QuarryRaiders::detail {

EventManager* Bus() {
    auto* m = MainManager::Instance;
    return m && m->eventManager ? m->eventManager.get() : nullptr;
}

void Raise(EventTypes type, EventArgsPtr args) {
    if (auto* bus = Bus()) bus->InvokeEvent(type, std::move(args));
}

DataManager* Data() {
    auto* m = MainManager::Instance;
    return m ? m->dataManager.Get() : nullptr;
}

void PlayAudio(AudioID id) {
    auto* m = MainManager::Instance;
    if (m && m->audioManager) m->audioManager->PlayAudio(id);
}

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
            particle->transform().position(position);
            particle->transform().localScale(engine::Vector3(scale, scale, scale));
            particle->Play();
        }
    } catch (const std::exception& e) {
        base::LogError("[Battle] Particle pool " + std::string(base::EnumName(id)) + " cannot serve: " + e.what());
    }
}

}  // namespace Game::Scripts::QuarryRaiders::detail
