/*
 * Hands out pooled particle effects by id and takes them back when they are deactivated.
 * GetParticle activates an effect and lists it as active; a disable reaches the pool through
 * ParticlePoolElement, the registry and the dictionary, and ReturnObject queues it again.
 * Initialize must run first to build the pools, and it also ties ResetPool to LevelLoadCall, so a
 * level switch recalls the effects still out.
 */
#include "game/framework/ParticlePoolingManager.h"

#include <algorithm>

#include "base/Errors.h"
#include "base/Log.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameObjectPoolingManager.h"
#include "game/framework/MainManager.h"

void ParticlePoolElement::Initialize(bool goBackOnDisable_, ::ParticlePoolID poolId) {
    goBackOnDisable = goBackOnDisable_;
    ParticlePoolID = poolId;
    // CreateObject has set the particle already; the lookup serves an element initialized without
    // one.
    if (!particle) particle = GetComponent<engine::ParticleSystem>();
}

void ParticlePoolElement::GoBackToPool() {
    MainManager* registry = MainManager::Instance;
    if (!registry || !registry->particlePoolingManager || !particle) return;
    registry->particlePoolingManager->GetParticleObjectPool(ParticlePoolID).ReturnObject(particle);
}

// Needs no return call of its own: the deactivation triggers OnDisable, which hands the effect
// back.
void ParticlePoolElement::Deactivator() { gameObject()->SetActive(false); }

void ParticlePoolElement::OnDisable() {
    // During shutdown or teardown the effect stays out of the queue instead of being re-parented
    // and reused.
    if (isApplicationQuitting || !goBackOnDisable || detail::IsBeingTornDown(*gameObject())) return;
    GoBackToPool();
}

ParticleObjectPool::ParticleObjectPool(::ParticlePoolID id, engine::Prefab prefab_, int size, engine::Transform* parent)
    : particlePoolID(id), prefab(std::move(prefab_)), parentTransform(parent) {
    for (int i = 0; i < size; ++i) CreateObject();
}

void ParticleObjectPool::CreateObject() {
    engine::GameObject* obj = engine::Instantiate(prefab, parentTransform);
    auto* particle = obj->GetComponent<engine::ParticleSystem>();
    if (!particle) particle = obj->AddComponent<engine::ParticleSystem>();
    // Deactivated before the element is added or given its particle, because during the
    // constructor the pool is not in the dictionary yet and a return could not find it.
    obj->SetActive(false);
    obj->transform().SetParent(parentTransform, false);
    objects.emplace_back(particle);
    auto* element = obj->GetComponent<ParticlePoolElement>();
    if (!element) element = obj->AddComponent<ParticlePoolElement>();
    element->particle = particle;
    element->Initialize(true, particlePoolID);
}

engine::ParticleSystem* ParticleObjectPool::GetObject() {
    engine::ParticleSystem* particle = nullptr;
    // Refs to destroyed effects read as null and are dropped one per round; an empty queue makes a
    // new effect, so a pool of 2 grows to 3 on the third request without a return.
    while (!particle) {
        if (objects.empty()) CreateObject();
        particle = objects.front().Get();
        objects.pop_front();
    }
    particle->gameObject()->SetActive(true);
    activeObjects.push_back(particle);
    return particle;
}

void ParticleObjectPool::ReturnObject(engine::ParticleSystem* particle) {
    if (!particle) return;
    auto it = std::find_if(activeObjects.begin(), activeObjects.end(),
                           [particle](const engine::Ref<engine::ParticleSystem>& p) { return p.Get() == particle; });
    if (it == activeObjects.end()) return;
    particle->transform().SetParent(parentTransform, true);
    activeObjects.erase(it);
    // Deactivating makes the element hand it back again; that nested return finds
    // it no longer active and does nothing.
    particle->gameObject()->SetActive(false);
    objects.emplace_back(particle);
}

void ParticleObjectPool::LevelLoadedAndObjectsGoToPool() {
    // Effects destroyed while handed out are forgotten first, so the front is always a live one.
    std::erase_if(activeObjects, [](const engine::Ref<engine::ParticleSystem>& p) { return !p; });
    // Each return erases the front entry, so three active effects take three rounds on the front;
    // the index only counts.
    const std::size_t count = activeObjects.size();
    for (std::size_t i = 0; i < count && !activeObjects.empty(); ++i) ReturnObject(activeObjects.front().Get());
}

void ParticlePoolingManager::Initialize() {
    if (scriptableParticlePooling) {
        for (const auto& info : scriptableParticlePooling->ParticleObjectPools) {
            ::ParticlePoolID id{};
            // An unknown name costs only its own entry, while a repeated id below throws and ends
            // Initialize before the bus registrations.
            if (!base::TryParseEnum(info.PoolName, id)) {
                base::LogError("[ParticlePoolingManager] Pool name is no pool id, entry skipped: " + info.PoolName);
                continue;
            }
            if (ParticleObjectPoolsDictionary.count(id))
                throw base::ArgumentException("An item with the same key has already been added. Key: " + info.PoolName);
            ParticleObjectPoolsDictionary.emplace(
                id, std::make_unique<ParticleObjectPool>(id, info.Particle, info.ParticlePoolSize, &transform()));
        }
    }
    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::LevelLoadCall, EventHandler::Of<&ParticlePoolingManager::ResetPool>(this), false);
    bus.Register(EventTypes::LevelStart, EventHandler::Of<&ParticlePoolingManager::LevelStart>(this), false);
}

ParticleObjectPool& ParticlePoolingManager::GetParticleObjectPool(::ParticlePoolID id) {
    auto it = ParticleObjectPoolsDictionary.find(id);
    // An id with no pool throws, which GetParticle and GoBackToPool pass on to their callers.
    if (it == ParticleObjectPoolsDictionary.end())
        throw base::KeyNotFoundException("The given key '" + base::EnumName(id) + "' was not present in the dictionary.");
    return *it->second;
}

engine::ParticleSystem* ParticlePoolingManager::GetParticle(::ParticlePoolID id) { return GetParticleObjectPool(id).GetObject(); }

void ParticlePoolingManager::ResetPool(const EventArgsPtr&) {
    for (auto& [id, pool] : ParticleObjectPoolsDictionary) pool->LevelLoadedAndObjectsGoToPool();
}
