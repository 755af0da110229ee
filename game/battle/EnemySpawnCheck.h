#pragma once
// The trigger volume across the lane between the red spawn points and the red
// walk-off point: a living red fighter that enters it joins the fight.
#include "engine/Component.h"
#include "engine/physics/Physics.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

class EnemySpawnCheck : public engine::Component, public engine::TriggerListener {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
