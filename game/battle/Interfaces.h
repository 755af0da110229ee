/*
 * Abstract contracts that let combat code pick a target, find the transforms to aim at and deal
 * damage without including a concrete fighter class. A caller holding an ITarget reaches the
 * damage side through GetIDamageable, so targeting and damage stay separate contracts. The
 * fighter, projectile and transform types are only declared ahead, which is enough for the
 * pointers used here.
 */
#pragma once
// The faces through which fighters target and damage each other.
#include <vector>

#include "engine/Math.h"

struct CharacterInformation;

namespace engine {
class Transform;
}

namespace Game::Scripts::QuarryRaiders::FightSystem {
class CharacterBase;
namespace Projectile {
class ProjectileBase;
}
}  // namespace Game::Scripts::QuarryRaiders::FightSystem

namespace Game::Scripts::QuarryRaiders::FightSystem::Interface {

class IDamageable {
public:
    // Lets an implementation be destroyed correctly through an interface pointer.
    virtual ~IDamageable() = default;
    virtual void Initialize(CharacterBase* characterBase) = 0;
    virtual void TakeDamage(float damage, float criticAddValue) = 0;
    virtual bool Alive() const = 0;
    virtual void ResetAction() = 0;
};

class ITarget {
public:
    virtual ~ITarget() = default;
    virtual const std::vector<engine::Transform*>& GetHitPoints() const = 0;
    virtual engine::Transform* GetNearestHitPoint(engine::Vector3 position) = 0;
    virtual engine::Transform* GetProjectileHitPointTransform() const = 0;
    virtual const CharacterInformation* GetCharacterInfo() const = 0;
    virtual CharacterBase* GetCharacterBase() = 0;
    virtual IDamageable* GetIDamageable() = 0;
    virtual void AddProjectile(Projectile::ProjectileBase* projectile) = 0;
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem::Interface
