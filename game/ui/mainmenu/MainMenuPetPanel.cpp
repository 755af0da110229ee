/*
 * Runs the pet's life from egg to upgraded pet, with the saved preferences as the only record of
 * progress. SetPet reads them and picks one of four displays: hatched, locked, for sale or ready
 * to crack. Click handlers check the gem balance and spend, then hand over to an action method
 * that saves the new state and plays the effects. A crack continues in a coroutine, and
 * _crackAnimPlaying keeps a second one out until CrackEnded. After a purchase or crack the figure
 * on the backdrop is refreshed from the same preferences.
 */
#include "game/ui/mainmenu/MainMenuPetPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/Preferences.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/SkeletonAnimationController.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/PetDataContainer.h"
#include "game/ui/BlockRaycastPanel.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/mainmenu/MainMenuUnlockItemPanel.h"
#include "game/ui/mainmenu/MenuPanelSupport.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/tutorial/TutorialPopups.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

using engine::PlayerPrefs;
using FightSystem::PetType;

namespace {

// The game has one pet; every key of this panel is built from its name.
constexpr PetType kPet = PetType::Pet1;

// A missing key reads as 0, so a new player has no cracks, no egg and no pet.
int Flag(const std::string& key) { return PlayerPrefs::GetInt(key, 0); }
int CrackCount() { return Flag(PrefKeys::PetCrackCount(kPet)); }
bool Hatched() { return Flag(PrefKeys::PetCrackCompleted(kPet)) == 1; }
bool Bought() { return Flag(PrefKeys::PetPurchased(kPet)) == 1; }

// Null when the data manager or its pet table is absent; callers then leave their display as it
// is.
const PetData* PetRow() {
    auto* data = detail::Data();
    return data && data->petDataContainer ? data->petDataContainer->GetPetData(kPet) : nullptr;
}

// Only announces the spending of currency 2 and checks nothing, so callers compare the balance
// with the price first.
void SpendPurple(int amount) { detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(2, amount)); }

void PunchAll(const std::vector<PunchAnim*>& punches) {
    for (auto* punch : punches)
        if (punch) punch->Punch();
}

std::string Progress(int cracks, const PetData& pet) { return std::to_string(cracks) + "/" + std::to_string(pet.totalCrackCount); }

}  // namespace

void PetShowControllerMainMenu::Initialize() { UpdatePetShowCheck(); }

// Before the purchase neither figure is shown, then the egg, then the pet alone. Visibility
// depends on the saved flags only, so it is set before the pet's row is needed.
void PetShowControllerMainMenu::UpdatePetShowCheck() {
    const bool hatched = Hatched();
    Show(petGameObject, hatched);
    Show(eggGameObject, !hatched && Bought());
    const PetData* pet = PetRow();
    if (!pet) return;
    if (petProgressText) petProgressText->SetText(Progress(CrackCount(), *pet));
    if (eggSpriteRenderer) eggSpriteRenderer->sprite = engine::Sprite(pet->GetPetEggIcon(CrackCount()));
}

void MainMenuPetPanel::Awake() {
    BindClick<&MainMenuPetPanel::OnCrackButtonClick>(crackButton, this);
    BindClick<&MainMenuPetPanel::OnUpgradeDragonButtonClick>(upgradeButton, this);
    BindClick<&MainMenuPetPanel::OnUpgradeDisableButtonClick>(upgradeDisableButton, this);
    BindClick<&MainMenuPetPanel::OnPurchasePetClick>(purchaseButtonEggState, this);
}

// Redraws on every enable, so progress saved while the panel was hidden shows up.
void MainMenuPetPanel::OnEnable() { SetPet(PetRow()); }

// The order of the checks matters: a hatched pet is shown whatever the level, and the level lock
// comes before the purchase. A null row changes nothing.
void MainMenuPetPanel::SetPet(const PetData* petData) {
    if (!petData) return;
    if (panelPunchAnim) panelPunchAnim->Punch();
    // The click handlers work on this row and return while it is null, so it is set before any
    // button is shown.
    activePetData = petData;
    Show(tapTapAnim, false);
    if (Hatched()) {
        Show(petStateGameObject, true);
        Show(petObjectForEggButton, true);
        Show(eggStateGameObject, false);
        Show(eggButtonObject, false);
        UpdateUpgradeStateText();
        return;
    }
    Show(eggButtonObject, true);
    Show(eggStateGameObject, true);
    Show(petObjectForEggButton, false);
    Show(petStateGameObject, false);
    // Hidden first and shown again only in the for-sale state, so a redraw after the purchase
    // removes it.
    Show(purchaseButtonEggState, false);
    SetEggStateText(*petData);
    if (petEggImage) petEggImage->sprite = engine::Sprite(petData->GetPetEggIcon(0));
    // Saved levels count from zero. With a target of 14, level 13 is still locked and 14 is open,
    // while the lock's text says 15.
    if (detail::SavedLevel() < OnBoardingTargetLevel(petData->onBoardingType)) {
        Show(lockButton, true);
        Show(crackButtonObject, false);
        Show(purchaseButtonEggState, false);
        return;
    }
    Show(lockButton, false);
    if (!Bought()) {
        Show(crackButtonObject, false);
        Show(purchaseButtonEggState, true);
        // A free egg differs only in its label; the click still takes the normal path and spends
        // 0.
        if (petData->eggPurchaseCost != 0) {
            if (purchaseText) purchaseText->SetText(SpritePrice("Gem", petData->eggPurchaseCost, false));
        } else {
            SetPurchaseTextFree();
        }
        return;
    }
    UpdateEggCrack();
    Show(crackButtonObject, true);
    if (crackButtonPurchaseText) crackButtonPurchaseText->SetText(SpritePrice("Gem", petData->crackPurchaseCostGem2, false));
    // The hint appears only when a tap would succeed, and not below saved level 4.
    if (Balance(2) >= petData->crackPurchaseCostGem2 && detail::SavedLevel() >= kTapHintLevel) Show(tapTapAnim, true);
}

void MainMenuPetPanel::SetEggStateText(const PetData& petData) {
    LocalizeInto(*this, petNameTextEggState, petData.petName);
    const int unlockLevel = OnBoardingTargetLevel(petData.onBoardingType);
    // The number is added to the translated word, one higher than the saved level because players
    // count from one.
    LocalizeInto(*this, lockButtonText, "UnlockTo",
                 [unlockLevel](const std::string& word) { return word + " " + std::to_string(unlockLevel + 1); });
}

void MainMenuPetPanel::SetPurchaseTextFree() { LocalizeInto(*this, purchaseText, "FREE"); }

// The progress text is captured by value, so the formatter keeps its own copy after this call
// returns.
void MainMenuPetPanel::SetCrackText(const std::string& text) {
    LocalizeInto(*this, crackProgressText, "Crack", [text](const std::string& word) { return word + "! " + text; });
}

void MainMenuPetPanel::SetPetLevelText(const PetData& petData) {
    const int level = petData.GetPetLevel();
    ShowUnlockLevel(*this, petLevelText, level);
    if (petLevelTextForEggButton) petLevelTextForEggButton->SetText(std::to_string(level + 1));
}

void MainMenuPetPanel::UpdateEggCrack() {
    if (!activePetData) return;
    const int cracks = CrackCount();
    const int total = activePetData->totalCrackCount;
    SetCrackText(Progress(cracks, *activePetData));
    // Three cracks of ten fill 0.3. A total of zero would divide by zero, so the bar is shown full
    // instead.
    if (crackProgressImage) crackProgressImage->fillAmount(total > 0 ? static_cast<float>(cracks) / static_cast<float>(total) : 1.0f);
    if (petEggImage) petEggImage->sprite = engine::Sprite(activePetData->GetPetEggIcon(cracks));
}

// Expects the spending and the new level to be in place already, since cost, damage and balance
// are all read afresh. Exactly one of the two upgrade buttons is shown.
void MainMenuPetPanel::UpdateUpgradeStateText() {
    if (!activePetData) return;
    if (damageText) damageText->SetText(std::to_string(activePetData->GetTotalDamage()));
    if (damageAddText) damageAddText->SetText("+" + std::to_string(activePetData->upgradeDamageAddValue));
    SetPetLevelText(*activePetData);
    const int cost = activePetData->GetUpgradeCost();
    SetTexts(purchaseCostTexts, SpritePrice("Gem", cost, false));
    const bool affordable = Balance(2) >= cost;
    Show(upgradeButton, affordable);
    Show(upgradeDisableButton, !affordable);
}

// A second press after the purchase returns before anything is spent; a short balance leads to the
// shop with nothing changed.
void MainMenuPetPanel::OnPurchasePetClick() {
    if (!activePetData || Bought()) return;
    if (Balance(2) < activePetData->eggPurchaseCost) {
        OpenShop(_navBar);
        return;
    }
    SpendPurple(activePetData->eggPurchaseCost);
    PurchaseEggAction(nullptr);
}

// The purchase is saved before the popup opens, so it holds even if the popup is never continued.
void MainMenuPetPanel::PurchaseEggAction(std::function<void()> action) {
    detail::PlayAudio(AudioID::Buy);
    if (panelPunchAnim) panelPunchAnim->Punch();
    PlayerPrefs::SetInt(PrefKeys::PetPurchased(kPet), 1);
    if (petOnBoardingUI) {
        // The panel may be gone when the popup continues, hence the Ref; the caller's action runs
        // either way.
        petOnBoardingUI->OpenAction([self = engine::Ref<MainMenuPetPanel>(this), action = std::move(action)] {
            if (self) self->SetPet(self->activePetData);
            if (action) action();
        });
    }
    UpdatePetShow();
}

// Refuses without a row, during a running crack, and once the total is reached. Both the click and
// CrackAction ask, because CrackAction can also be called directly.
bool MainMenuPetPanel::CrackRefused() const {
    return !activePetData || _crackAnimPlaying || CrackCount() >= activePetData->totalCrackCount;
}

void MainMenuPetPanel::OnCrackButtonClick() {
    if (CrackRefused()) return;
    if (Balance(2) < activePetData->crackPurchaseCostGem2) {
        OpenShop(_navBar);
        return;
    }
    // Charged here and not in CrackAction, which cracks without payment.
    SpendPurple(activePetData->crackPurchaseCostGem2);
    CrackAction();
}

// Locks the button and saves the crack before the animation starts, so a paid crack is not lost if
// the coroutine never finishes.
void MainMenuPetPanel::CrackAction() {
    if (CrackRefused()) return;
    _crackAnimPlaying = true;
    if (buttonCrackCanvasGroup) buttonCrackCanvasGroup->interactable = false;
    const int cracks = CrackCount() + 1;
    PlayerPrefs::SetInt(PrefKeys::PetCrackCount(kPet), cracks);
    // With a total of ten, the crack that raises the count from 9 to 10 also sets the hatched
    // flag.
    const bool last = cracks >= activePetData->totalCrackCount;
    if (last) PlayerPrefs::SetInt(PrefKeys::PetCrackCompleted(kPet), 1);
    // On the last crack the backdrop already changes to the pet here, before the unlock card
    // opens.
    UpdatePetShow();
    StartCoroutine(CrackRoutine(last));
}

// The panel's text and bar keep the old count for the first 0.791 s, then change with the sound;
// 0.339 s later the blocker goes. The unscaled clock keeps this timing when game time is slowed or
// paused.
engine::Routine MainMenuPetPanel::CrackRoutine(bool last) {
    Show(tapTapAnim, false);
    if (_blockRaycastPanel) _blockRaycastPanel->ShowBlockRaycastPanel(kBlockerLimitSeconds);
    detail::PlayAudio(AudioID::Buy);
    if (crackAnimationController) {
        crackAnimationController->transform().localScale(engine::Vector3::one());
        crackAnimationController->PlayAnimation("CRACK", false);
    }
    co_await engine::Delay(kCrackAnimationSeconds, engine::Clock::Unscaled);
    detail::PlayAudio(AudioID::EggCrackSound);
    PunchAll(crackPunchAnims);
    if (panelPunchAnim) panelPunchAnim->Punch();
    // The saved count already includes this crack, so a plain refresh shows the new progress.
    UpdateEggCrack();
    co_await engine::Delay(kCrackSettleSeconds, engine::Clock::Unscaled);
    // Taken down before the unlock card opens, so the card's continue button can be reached.
    if (_blockRaycastPanel) _blockRaycastPanel->HideBlockRaycastPanel();
    if (!last) {
        CrackEnded();
    } else {
        detail::PlayAudio(AudioID::UnlockCharacter);
        // After the last crack the lock stays on until the card is continued. Only then does
        // SetPet swap the egg for the pet.
        auto afterCard = [self = engine::Ref<MainMenuPetPanel>(this)] {
            if (!self) return;
            self->CrackEnded();
            self->SetPet(self->activePetData);
            if (self->panelPunchAnim) self->panelPunchAnim->Punch();
            self->UpdatePetShow();
        };
        // Without a card the ending runs at once, so the panel does not stay locked.
        if (_mainMenuUnlockItemPanel)
            _mainMenuUnlockItemPanel->OpenUnlockCard(FightSystem::MainMenuUnlockObjectType::Pet1, activePetData->petNamePanel,
                                                     std::move(afterCard));
        else
            afterCard();
    }
    detail::Raise(EventTypes::UpdateMmIndicator);
}

// Undoes both locks set by CrackAction; every path that ends a crack must come through here.
void MainMenuPetPanel::CrackEnded() {
    if (buttonCrackCanvasGroup) buttonCrackCanvasGroup->interactable = true;
    _crackAnimPlaying = false;
}

void MainMenuPetPanel::UpdatePetShow() {
    if (_petShowControllerMainMenu) _petShowControllerMainMenu->UpdatePetShowCheck();
}

void MainMenuPetPanel::OnUpgradeDragonButtonClick() {
    if (!activePetData) return;
    const int cost = activePetData->GetUpgradeCost();
    if (Balance(2) < cost) {
        OpenShop(_navBar);
        return;
    }
    SpendPurple(cost);
    UpgradeAction();
}

// The level is saved before the texts are refreshed, so they show the new damage and the next
// price.
void MainMenuPetPanel::UpgradeAction() {
    detail::PlayAudio(AudioID::Buy);
    PunchAll(upgradeButtonPunchAnims);
    if (panelPunchAnim) panelPunchAnim->Punch();
    PlayerPrefs::SetInt(PrefKeys::PetLevel(kPet), Flag(PrefKeys::PetLevel(kPet)) + 1);
    UpdateUpgradeStateText();
    if (upgradeAnimator) upgradeAnimator->SetTrigger(Anim);
    detail::Raise(EventTypes::UpdateMmIndicator);
}

void MainMenuPetPanel::OnUpgradeDisableButtonClick() { OpenShop(_navBar); }

// Without game data no dot is shown.
bool PetUpgradeIndicator::Waiting() const {
    auto* data = detail::Data();
    return data && (data->GetPetCrackWaiting() || data->GetPetUpgradeWaiting());
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
