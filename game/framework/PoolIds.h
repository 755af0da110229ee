#pragma once
// Ids of the object and particle pools. Pooling tables name their pools by these
// names; the numbers are what the game asks for.
#include <cstdint>

#include "base/EnumNames.h"

enum class GameObjectPoolID : std::int32_t {
    ArrowProjectile = 0,
    WizardProjectile = 1,
    HitScore = 2,
    MeteorSkill = 3,
    CurrencyDropObject = 4,
    CurrencyMagnet = 5,
    RocketBooster = 6,
    BlueMelee = 7,
    BlueArcher = 8,
    RedMelee = 9,
    RedArcher = 10,
    RedBoss1 = 11,
    TurretProjectile = 12,
    RedBoss2 = 13,
    RedBoss3 = 14,
    RedBoss4 = 15,
    Pet1Projectile = 16,
};

constexpr auto EnumNames(GameObjectPoolID) {
    return base::SequentialNames<GameObjectPoolID>("ArrowProjectile", "WizardProjectile", "HitScore", "MeteorSkill",
        "CurrencyDropObject", "CurrencyMagnet", "RocketBooster", "BlueMelee", "BlueArcher", "RedMelee", "RedArcher",
        "RedBoss1", "TurretProjectile", "RedBoss2", "RedBoss3", "RedBoss4", "Pet1Projectile");
}

enum class ParticlePoolID : std::int32_t {
    PlayerDieFx = 0,
    EnemyDieFx = 1,
    WizardExplosion = 2,
    MeteorExplosion = 3,
    RocketExplosion = 4,
    TurretExplosion = 5,
    GoldParticle = 6,
};

constexpr auto EnumNames(ParticlePoolID) {
    return base::SequentialNames<ParticlePoolID>("PlayerDieFx", "EnemyDieFx", "WizardExplosion", "MeteorExplosion",
        "RocketExplosion", "TurretExplosion", "GoldParticle");
}

// Declared with the pools; no pool uses it.
enum class PoolID : std::int32_t { None = 0, StandardCandy = 1, BombCandy = 2, RocketCandy = 3, StandardCandyFx = 4 };
