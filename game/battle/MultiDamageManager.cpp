/*
 * Hurts the characters of one team inside a sphere and shows the explosion that goes with it.
 * MultiDamageAction picks the handler by damage type; each named explosion first calls
 * TakeMultiDamage and then Effect, which plays a pooled particle and raises a camera event. Damage
 * passes through unchanged except for turret shells, which are scaled beforehand. Callers reach
 * the manager through Instance, which InitTest sets.
 */
#include "game/battle/MultiDamageManager.h"

#include "base/Log.h"
#include "engine/physics/Physics.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/DynamicDifficultyController.h"
#include "game/battle/Health.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/MainManager.h"

namespace Game::Scripts::QuarryRaiders {

using namespace FightSystem;

MultiDamageManager* MultiDamageManager::Instance = nullptr;

MultiDamageManager::~MultiDamageManager() {
    // A refused duplicate must not clear the registration of the instance in use when it is
    // destroyed.
    if (Instance == this) Instance = nullptr;
}

void MultiDamageManager::InitTest() {
    // The first living instance keeps the place and a later one is turned away with an error. An
    // instance that is no longer alive may be replaced.
    if (Instance && Instance != this && Instance->IsAlive()) {
        base::LogError("MultiDamageManager instance already exists!");
        return;
    }
    Instance = this;
}

// The given team is the attacker's, so Blue searches the red layer and the other way round. Damage
// does not fall off with distance: a target at the edge takes as much as one in the centre.
void MultiDamageManager::TakeMultiDamage(engine::Vector3 position, float radius, float damage, Teams team,
                                         float criticalChance) {
    auto mask = team == Teams::Blue ? redTeamLayer : blueTeamLayer;
    for (auto* collider : engine::Physics::OverlapSphere(position, radius, mask)) {
        // The collider may sit on a child object, so the character is looked up through the
        // parents.
        auto* character = collider->gameObject()->GetComponentInParent<CharacterBase>();
        if (!character || !character->CheckActiveCharacter()) continue;
        if (character->health && character->health->Alive()) character->health->TakeDamage(damage, criticalChance);
    }
}

namespace {
// Runs whether or not anyone was hit, so an explosion on empty ground still shows and shakes.
void Effect(ParticlePoolID id, engine::Vector3 position, float scale, EventTypes camera) {
    detail::PlayParticle(id, position, scale);
    detail::Raise(camera);
}
}  // namespace

void MultiDamageManager::WizardExplosion(engine::Vector3 p, float r, float d, Teams t, float c) {
    TakeMultiDamage(p, r, d, t, c);
    Effect(ParticlePoolID::WizardExplosion, p, 1.75f, EventTypes::PunchCamera);
}
void MultiDamageManager::MeteorExplosion(engine::Vector3 p, float r, float d, Teams t, float c) {
    TakeMultiDamage(p, r, d, t, c);
    Effect(ParticlePoolID::MeteorExplosion, p, 1.5f, EventTypes::PunchCamera);
}
void MultiDamageManager::RocketExplosion(engine::Vector3 p, float r, float d, Teams t, float c) {
    TakeMultiDamage(p, r, d, t, c);
    Effect(ParticlePoolID::RocketExplosion, p, 2.75f, EventTypes::PunchCameraBig);
}
void MultiDamageManager::TurretExplosion(engine::Vector3 p, float r, float d, Teams t, float c) {
    TakeMultiDamage(p, r, d, t, c);
    Effect(ParticlePoolID::TurretExplosion, p, 1.0f, EventTypes::PunchCamera);
}
// Shares the turret's particle, drawn at 0.65 of its size and with a weaker camera shake.
void MultiDamageManager::Pet1Explosion(engine::Vector3 p, float r, float d, Teams t, float c) {
    TakeMultiDamage(p, r, d, t, c);
    Effect(ParticlePoolID::TurretExplosion, p, 0.65f, EventTypes::PunchCameraVeryLow);
}

void MultiDamageManager::MultiDamageAction(MultiDamageType type, engine::Vector3 position, float radius, float damage,
                                           Teams team, float criticalChance) {
    switch (type) {
        case MultiDamageType::NoParticle: TakeMultiDamage(position, radius, damage, team, criticalChance); return;
        case MultiDamageType::WizardExplosion: WizardExplosion(position, radius, damage, team, criticalChance); return;
        case MultiDamageType::MeteorExplosion: MeteorExplosion(position, radius, damage, team, criticalChance); return;
        case MultiDamageType::RocketExplosion: RocketExplosion(position, radius, damage, team, criticalChance); return;
        case MultiDamageType::TurretExplosion: {
            // Turret shells keep pace with enemy health: the same factors that make red tougher.
            float add = 0;
            if (MainManager::Instance && MainManager::Instance->dynamicDifficultyController)
                add = MainManager::Instance->dynamicDifficultyController->enemyTeamHealthAddValue;
            float base = TeamBoosterManager::Instance ? TeamBoosterManager::Instance->_baseMultiplier : 1.0f;
            // With a health add of 0.5, damage 40 and a base multiplier of 1.2 the shell deals 1.5
            // x 40 x 1.2 = 72. A missing manager leaves its factor at 1.
            float scaled = (1 + add) * damage * base;
            TurretExplosion(position, radius, scaled, team, criticalChance);
            return;
        }
        case MultiDamageType::PetExplosion1: Pet1Explosion(position, radius, damage, team, criticalChance); return;
    }
    // Every case returns, so this is reached just by a value outside the list; it deals no damage.
    base::LogWarning("Unhandled MultiDamageType: " + std::to_string(static_cast<int>(type)));
}

}  // namespace Game::Scripts::QuarryRaiders
