/*
 * Picks out colliders tagged RedTeam and searches up the hierarchy for the character, so the
 * collider may sit on a child object of the fighter.
 */
#include "game/battle/EnemySpawnCheck.h"

#include "game/battle/CharacterBase.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

void EnemySpawnCheck::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("RedTeam")) return;
    auto* character = other->gameObject()->GetComponentInParent<CharacterBase>();
    if (character && !character->die && character->active) character->CharacterManagerSystemJoin();
}

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
