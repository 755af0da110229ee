/*
 * Fills one reward view and skips absent parts; an empty sprite disables the icon, and amounts
 * below 2 read x1, so 0 gives x1.
 */
#include "game/ui/RewardItemUI.h"

#include "base/Format.h"
#include "engine/ui/Widgets.h"

namespace Game::Scripts::QuarryRaiders::UI::Daily {

void RewardItemUI::SetIcon(const engine::Sprite& sprite) {
    if (!icon) return;
    icon->sprite = sprite;
    icon->enabled(!sprite.empty());
}

void RewardItemUI::SetAmount(int amount) {
    if (amountText) amountText->SetText(base::Format("x{0}", amount < 2 ? 1 : amount));
}

}  // namespace Game::Scripts::QuarryRaiders::UI::Daily
