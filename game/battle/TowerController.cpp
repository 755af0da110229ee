/*
 * Picks the tower's picture from the active tier by comparing reported health with the full
 * health. Initialize has to run first, since it fetches both the tier and that full health;
 * without a tier, later reports are ignored.
 */
#include "game/battle/TowerController.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "engine/ui/ParticleBurst.h"
#include "game/battle/BattleServices.h"
#include "game/framework/DataManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/TowerDataContainer.h"

namespace Game::Scripts::QuarryRaiders {

namespace {
constexpr std::size_t kDamaged = 1;
constexpr std::size_t kDestroyed = 2;

// The picture list must not be empty, or size() - 1 would wrap around; both callers check that
// first. With two pictures, index 2 becomes 1.
void Show(engine::SpriteRenderer& renderer, const TowerData& tier, std::size_t index) {
    // A tier authored with fewer pictures shows its last one.
    index = std::min(index, tier.towerSprite.size() - 1);
    renderer.sprite = engine::Sprite(tier.towerSprite[index]);
}
}  // namespace

void TowerController::Initialize() {
    auto* data = detail::Data();
    if (!data || !data->towerDataContainer) return;
    towerData = data->towerDataContainer->GetActiveTowerData();
    if (towerData && spriteRenderer && !towerData->towerSprite.empty()) Show(*spriteRenderer, *towerData, 0);
    _totalHealth = data->towerDataContainer->GetHealth();
}

void TowerController::PlayerHealthReduceAction(int health) {
    if (!towerData || towerData->towerSprite.size() < 2 || !spriteRenderer) return;
    // Half is an integer division: with a total of 5, the damaged picture starts at 2.
    if (health == 0)
        Show(*spriteRenderer, *towerData, kDestroyed);
    else if (health <= _totalHealth / 2)
        Show(*spriteRenderer, *towerData, kDamaged);
    if (punchAnim) punchAnim->Punch(0);
    if (particle) particle->Play();
}

}  // namespace Game::Scripts::QuarryRaiders
