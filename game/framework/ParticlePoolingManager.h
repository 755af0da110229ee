#pragma once
// Pools of particle effects: the simpler pool. Particles always return when
// deactivated, and a scene switch pulls every playing one back.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/ParticleBurst.h"
#include "game/framework/EventArgs.h"
#include "game/framework/PoolIds.h"

struct ParticlePoolObjectInfo {
    std::string PoolName;  // a ParticlePoolID name
    engine::Prefab Particle;  // a template carrying a particle system
    int ParticlePoolSize = 0;
};

class ScriptableParticlePooling {
public:
    std::vector<ParticlePoolObjectInfo> ParticleObjectPools;
};

// Also a stop listener, so a template whose effect stops with a callback goes back too.
class ParticlePoolElement : public engine::Component, public engine::ParticleStopListener {
public:
    engine::ParticleSystem* particle = nullptr;
    ::ParticlePoolID ParticlePoolID = ::ParticlePoolID::PlayerDieFx;
    bool goBackOnDisable = true;
    bool isApplicationQuitting = false;

    void Initialize(bool goBackOnDisable_, ::ParticlePoolID poolId);
    void GoBackToPool();
    void Deactivator();

    void OnDisable() override;
    void OnApplicationQuit() override { isApplicationQuitting = true; }
    void OnParticleSystemStopped() override { Deactivator(); }
};

class ParticleObjectPool {
public:
    ParticleObjectPool(::ParticlePoolID id, engine::Prefab prefab, int size, engine::Transform* parent);

    ::ParticlePoolID particlePoolID;
    engine::Prefab prefab;
    std::deque<engine::Ref<engine::ParticleSystem>> objects;
    // Weak handles: a handed-out effect may be destroyed with what it was re-parented under.
    std::vector<engine::Ref<engine::ParticleSystem>> activeObjects;
    engine::Transform* parentTransform;

    engine::ParticleSystem* GetObject();
    void ReturnObject(engine::ParticleSystem* particle);
    void LevelLoadedAndObjectsGoToPool();
    void CreateObject();
};

class ParticlePoolingManager : public engine::Component {
public:
    std::shared_ptr<ScriptableParticlePooling> scriptableParticlePooling;
    std::map<::ParticlePoolID, std::unique_ptr<ParticleObjectPool>> ParticleObjectPoolsDictionary;

    void Initialize();
    engine::ParticleSystem* GetParticle(::ParticlePoolID id);
    ParticleObjectPool& GetParticleObjectPool(::ParticlePoolID id);
    void ResetPool(const EventArgsPtr& args);
    void LevelStart(const EventArgsPtr&) {}
};
