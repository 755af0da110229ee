#pragma once
// The player's tower on the lane: its picture follows the tower's health
// (intact, damaged from half the health down, destroyed at 0) and every hit
// punches it and plays its hit effect.
#include "engine/Component.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
struct TowerData;
namespace engine {
class ParticleBurst;
class SpriteRenderer;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {

class TowerController : public engine::Component, public IInitializable {
public:
    PunchAnim* punchAnim = nullptr;
    engine::ParticleBurst* particle = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    const TowerData* towerData = nullptr;  // the active tier, kept alive by the data manager
    int _totalHealth = 0;

    void Initialize() override;
    // The game flow's report after every tower hit, with the new health.
    void PlayerHealthReduceAction(int health);
};

}  // namespace Game::Scripts::QuarryRaiders
