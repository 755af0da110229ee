#pragma once
// Area damage: every explosion asks it to hurt every character of the opposing
// team inside a sphere, and by its kind shows a pooled effect and shakes the camera.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneManager.h"
#include "game/framework/GameEnums.h"

namespace Game::Scripts::QuarryRaiders {

class MultiDamageManager : public engine::Component, public engine::IInjectable {
public:
    static MultiDamageManager* Instance;
    ~MultiDamageManager() override;

    int blueTeamLayer = 0;  // layer masks of the teams' hit colliders
    int redTeamLayer = 0;

    void InitTest();
    // The scene container's injection hook: the same registration as InitTest.
    void Inject(engine::SceneRegistry&) override { InitTest(); }
    void MultiDamageAction(FightSystem::MultiDamageType type, engine::Vector3 position, float radius, float damage,
                           FightSystem::Teams team, float criticalChance);
    void TakeMultiDamage(engine::Vector3 position, float radius, float damage, FightSystem::Teams team,
                         float criticalChance);
    void WizardExplosion(engine::Vector3 position, float radius, float damage, FightSystem::Teams team,
                         float criticalChance);
    void MeteorExplosion(engine::Vector3 position, float radius, float damage, FightSystem::Teams team,
                         float criticalChance);
    void RocketExplosion(engine::Vector3 position, float radius, float damage, FightSystem::Teams team,
                         float criticalChance);
    void TurretExplosion(engine::Vector3 position, float radius, float damage, FightSystem::Teams team,
                         float criticalChance);
    void Pet1Explosion(engine::Vector3 position, float radius, float damage, FightSystem::Teams team,
                       float criticalChance);
};

}  // namespace Game::Scripts::QuarryRaiders
