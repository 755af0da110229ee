/*
 * Shows the tower's state and sells its upgrades. Refresh fetches the active tier's row and
 * derives the texts, the progress and the choice among three buttons from it, the counter and the
 * balance. A click on either upgrade button runs the same handler, which pays, raises the level,
 * moves to the next tier when the counter is full, and ends in Refresh. The handler relies on the
 * row cached by the last Refresh, so code that changes tower data or the balance elsewhere has to
 * call Refresh for the panel to follow.
 */
#include "game/ui/mainmenu/TowerAreaPanelController.h"

#include <string>

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/DataManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/TowerDataContainer.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/mainmenu/MenuPanelSupport.h"
#include "game/ui/mainmenu/MmNavBar.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

const TowerDataContainer* TowerAreaPanelController::Towers() const {
    auto* data = detail::Data();
    return data ? data->towerDataContainer.get() : nullptr;
}

bool TowerAreaPanelController::Free() const {
    const auto* towers = Towers();
    // Missing tower data also counts as free, but the click handler returns before asking in that
    // case.
    return !towers || towers->GetTotalTowerLevel() == 0;
}

void TowerAreaPanelController::Initialize() {
    BindClick<&TowerAreaPanelController::OnDisableButtonClick>(upgradeButtonDisable, this);
    BindClick<&TowerAreaPanelController::OnUpgradeButtonClick>(upgradeButton, this);
    BindClick<&TowerAreaPanelController::OnUpgradeButtonClick>(evolveUpgradeButton, this);
}

void TowerAreaPanelController::OnEnable() { Refresh(); }

void TowerAreaPanelController::OnUpgradeButtonClick() {
    const auto* towers = Towers();
    if (!_activeTowerData || !towers) return;
    // Read before the upgrade, because raising the total level from 0 ends the free state.
    const bool free = Free();
    // A balance equal to the cost is enough. The evolve button is shown even when money is short,
    // so this check is what sends its tap to the shop.
    if (Balance(targetCurrency) < _activeTowerData->towerCost && !free) {
        OpenShop(_navBar);
        return;
    }
    detail::PlayAudio(AudioID::Buy);
    if (!free) detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(targetCurrency, _activeTowerData->towerCost));
    if (upgradeAnim) upgradeAnim->SetTrigger(Anim);
    if (punchAnim) punchAnim->Punch();
    towers->UpgradeTotalTowerLevel();
    // The cached row is still the old tier's here, so the counter is held against the tier being
    // finished: with an evolveLevel of 3, the upgrade that takes the counter from 2 to 3 moves the
    // tower on.
    if (towers->GetTowerEvolveCounterLevel() == _activeTowerData->evolveLevel) towers->UpgradeTower();
    Refresh();
    if (panelPunchAnim) panelPunchAnim->Punch();
}

void TowerAreaPanelController::OnDisableButtonClick() { OpenShop(_navBar); }

void TowerAreaPanelController::Refresh() {
    const auto* towers = Towers();
    _activeTowerData = towers ? towers->GetActiveTowerData() : nullptr;
    if (!_activeTowerData) return;
    UpdateLevelWordAsync();
    // A non-null row can only have come from towers, so towers needs no check of its own from here
    // on.
    if (towerHealthText) towerHealthText->SetText(std::to_string(towers->GetHealth()));
    if (towerImage && !_activeTowerData->towerSprite.empty())
        towerImage->sprite = engine::Sprite(_activeTowerData->towerSprite.front());
    const bool free = Free();
    if (free) {
        for (auto* text : upgradeButtonTexts) UpdateCostText(text);
    } else {
        SetTexts(upgradeButtonTexts, SpritePrice("Gem", _activeTowerData->towerCost, false));
    }
    // The cost was written above this return because upgrades are still sold at the last tier.
    if (towers->CheckMaxLevel()) {
        Show(maxLevelObject, true);
        return;
    }
    Show(maxLevelObject, false);
    const int counter = towers->GetTowerEvolveCounterLevel();
    const int perTier = _activeTowerData->evolveLevel;
    // A tier length of 0 gives an empty bar instead of a division by zero. One upgrade out of 3
    // fills a third.
    FillImages(evolveProgressImages, perTier > 0 ? static_cast<float>(counter) / static_cast<float>(perTier) : 0.0f);
    // One upgrade short of the tier's end, for example counter 2 of 3, the evolve button replaces
    // the other two.
    if (counter == perTier - 1) {
        Show(evolveUpgradeButton, true);
        Show(upgradeButton, false);
        Show(upgradeButtonDisable, false);
        if (evolvePunchAnim) evolvePunchAnim->Punch();
        return;
    }
    Show(evolveUpgradeButton, false);
    const bool shortOfMoney = Balance(targetCurrency) < _activeTowerData->towerCost && !free;
    Show(upgradeButton, !shortOfMoney);
    Show(upgradeButtonDisable, shortOfMoney);
}

void TowerAreaPanelController::UpdateLevelWordAsync() {
    const auto* towers = Towers();
    if (towers) ShowUnlockLevel(*this, towerLevelText, towers->GetActiveTowerLevel());
}

void TowerAreaPanelController::UpdateCostText(engine::Text* text) { LocalizeInto(*this, text, "FREE"); }

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
