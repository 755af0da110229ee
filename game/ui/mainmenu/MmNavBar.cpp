/*
 * Switches the main menu between panels by keeping one button recorded as active. A tap runs the
 * virtual ActiveButton, which changes the button's faces and tells the bar; the bar deactivates
 * the previous button, hiding its panel, and only then does the new panel appear. The stats button
 * also locks or unlocks itself from the saved level and an onboarding row.
 */
#include "game/ui/mainmenu/MmNavBar.h"

#include <cstdint>
#include <string>

#include "base/EnumNames.h"
#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

void MmNavBarButtonController::Start() {
    // A second Start must not connect the click again. Without a button the flag stays false, so a
    // later Start can still connect.
    if (_bound || !button) return;
    _bound = true;
    button->onClick.Connect([self = engine::Ref<MmNavBarButtonController>(this)] {
        if (self) self->ActiveButton();
    });
}

void MmNavBarButtonController::ActiveButton() {
    if (locked || active) return;
    detail::PlayAudio(AudioID::ButtonClick);
    active = true;
    Show(activeButtonGameObject, true);
    Show(inActiveButtonGameObject, false);
    if (_mmNavBar) _mmNavBar->SetActiveButton(this);
}

void MmNavBarButtonController::InActiveButton() {
    active = false;
    Show(activeButtonGameObject, false);
    Show(inActiveButtonGameObject, true);
}

// The locked look hides both faces the player taps: a locked button takes no
// taps (a call of ActiveButton still opens its panel, which tutorials use).
void MmNavBarButtonController::LockedButton() {
    locked = true;
    if (button) button->interactable = false;
    Show(lockedGameObject, true);
    Show(activeButtonGameObject, false);
    Show(inActiveButtonGameObject, false);
}

void MmNavBarButtonController::UnLockedButton() {
    locked = false;
    if (button) button->interactable = true;
    Show(lockedGameObject, false);
    // Locking leaves the active flag alone, so unlocking can bring back the face that matches it.
    Show(inActiveButtonGameObject, !active);
    Show(activeButtonGameObject, active);
}

void MmNavBarPanelButtonController::ActiveButton() {
    MmNavBarButtonController::ActiveButton();
    // Runs even if the base call returned early. A locked button's panel opened this way is not
    // recorded in the bar, so the previous button stays active.
    if (auto* panel = Panel()) panel->Appear(nullptr);
}

void MmNavBarPanelButtonController::InActiveButton() {
    MmNavBarButtonController::InActiveButton();
    if (auto* panel = Panel()) panel->Disappear();
}

void MmNavBarStatsButtonController::Initialize() {
    const int target = OnBoardingTargetLevel(FightSystem::OnBoardingType::UpgradeStatsTutorial);
    // Reaching the target is enough: with a target of 4, saved level 4 unlocks and 3 locks.
    if (detail::SavedLevel() >= target) {
        UnLockedButton();
    } else {
        LockedButton();
        UpdateLevelWordAsync();
    }
}

void MmNavBarStatsButtonController::UpdateLevelWordAsync() {
    ShowUnlockLevel(*this, unLockLevelText, OnBoardingTargetLevel(FightSystem::OnBoardingType::UpgradeStatsTutorial));
}

void MmNavBar::SetActiveButton(MmNavBarButtonController* button) {
    // The old button must be deactivated before the pointer is overwritten, or its panel would
    // stay open.
    if (lastActiveButton) lastActiveButton->InActiveButton();
    lastActiveButton = button;
}

void MmNavBar::ActiveHomeButton() {
    if (homeButtonController) homeButtonController->ActiveButton();
}

int OnBoardingTargetLevel(FightSystem::OnBoardingType type) {
    auto* data = detail::Data();
    const OnBoardingData* row =
        data && data->onBoardingDataContainer ? data->onBoardingDataContainer->GetOnBoardingData(type) : nullptr;
    if (!row) {
        base::LogError("[MmNavBar] No onboarding row for " + std::string(base::EnumName(type)) + ": nothing is locked by it.");
        return 0;
    }
    return row->targetLevel;
}

void ShowUnlockLevel(engine::Object& owner, engine::Text* text, int level) {
    if (!text) return;
    auto task = SDK::Localization::GameLocalizationManager::Localize(
        owner, "Level", [text = engine::Ref<engine::Text>(text), level](std::string word) {
            // The shown number is one above the saved level, so 4 reads as 5. Widening first keeps
            // the largest int from overflowing.
            if (text) text->text = word + " " + std::to_string(static_cast<std::int64_t>(level) + 1);
        });
    (void)task;
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
