/*
 * Shows one hero at a time and sells its next upgrade or evolution. A character button passes its
 * type to CharacterSelect, which joins the upgrade row, the base stats and the card of that type,
 * writes the texts and decides which purchase object is up. It also stores the row as the target
 * that PurchaseButtonClicked later charges for, so a selection has to come before a purchase. A
 * purchase spends, upgrades and then selects the same type again, which redraws everything from
 * the new level and balance. Levels are counted from 0 in the data and shown from 1.
 */
#include "game/ui/mainmenu/MainMenuDeckPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/EnumNames.h"
#include "base/Format.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/mainmenu/MenuPanelSupport.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/mainmenu/TabPanelController.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

using FightSystem::CharacterType;

namespace {

// Borrowed pointer, null while there is no data manager or no card container; callers have to
// check it.
const CharacterCardDataContainer* Cards() {
    auto* data = detail::Data();
    return data ? data->characterCardDataContainer.get() : nullptr;
}

const CharacterUpgradeDataContainer* Upgrades() {
    auto* data = detail::Data();
    return data ? data->characterUpgradeDataContainer.get() : nullptr;
}

// The evolve stage's skin when the card lists one per stage, else its one skin.
void ApplyStageSkin(engine::SkeletonGraphic* view, const CharacterCardData& card, int stage) {
    if (!view) return;
    std::string skin = card.characterSkinName;
    // The stage is clamped to the list, so with four skins stage 3 takes the last one and a higher
    // stage stays on it. The list is known to be non-empty here, which keeps the upper bound from
    // falling below 0.
    if (!card.characterSkins.empty())
        skin = card.characterSkins[static_cast<std::size_t>(std::clamp(stage, 0, static_cast<int>(card.characterSkins.size()) - 1))];
    if (skin.empty()) return;
    // The order matters: the slots are reset after the skin change so that they pick up the new
    // skin's attachments, and Apply then puts the result on the skeleton.
    view->SetSkin(skin);
    view->SetSlotsToSetupPose();
    view->Apply();
}

// Staggers the punches at 0.05, 0.10, 0.15 seconds and so on, plus the extra delay. A null entry
// is skipped but keeps its place in the rhythm.
void PunchInSequence(const std::vector<PunchAnim*>& punches, float extraDelay = 0.0f) {
    for (std::size_t i = 0; i < punches.size(); ++i)
        if (punches[i]) punches[i]->Punch(0.05f * static_cast<float>(i + 1) + extraDelay);
}

void Write(engine::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace

// Reaching the level is not enough: a card with unlock level 5 stays locked at level 5 until its
// unlock card has been recorded as shown. Level 0 skips both checks.
bool CharacterUnlocked(const CharacterCardData& card) {
    const int unlockLevel = card.GetUnlockLevel();
    if (unlockLevel == 0) return true;
    return detail::SavedLevel() >= unlockLevel &&
           engine::PlayerPrefs::GetInt(PrefKeys::UnlockShowed(card.characterType), 0) == 1;
}

// The result points into the container's own list, so it is valid only while the container lives
// and the list is unchanged.
const CharacterUpgradeData* FindUpgradeRow(const CharacterUpgradeDataContainer* container, CharacterType type) {
    if (!container) return nullptr;
    for (const auto& row : container->characterUpgradeData)
        if (row.characterType == type) return &row;
    return nullptr;
}

void MainMenuDeckPanel::Initialize() {
    PanelManager::Initialize();
    BindClick<&MainMenuDeckPanel::CloseButtonClicked>(closeButton, this);
    // Both purchase buttons share one handler, which works out for itself whether an upgrade or an
    // evolution is due.
    BindClick<&MainMenuDeckPanel::PurchaseButtonClicked>(purchaseButton, this);
    BindClick<&MainMenuDeckPanel::PurchaseButtonClicked>(purchaseEvolveButton, this);
    if (upgradeDisableButton)
        upgradeDisableButton->onClick.Connect([self = engine::Ref<MainMenuDeckPanel>(this)] {
            if (self) OpenShop(self->_navBar);
        });
    if (auto* data = detail::Data()) {
        // Shared ownership keeps the rows alive that targetCharacterUpgradeData points into. If no
        // data exists at this moment, later selections find nothing and log an error.
        _characterInformationDataContainer = data->characterInformationDataContainer;
        _characterUpgradeDataContainer = data->characterUpgradeDataContainer;
    }
}

void MainMenuDeckPanel::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    if (tabPanelController) tabPanelController->OpenTabPanel(TabPanels::Fighters);
    // Runs the same path as a real click, so opening the panel selects this button's character and
    // fills the preview instead of leaving an earlier selection there.
    if (fighterButton) fighterButton->OnButtonClicked();
    if (auto* m = MainManager::Instance; m && m->analyticsManager)
        m->analyticsManager->SendEventDefault(FightSystem::FirebaseEventType::deck_panel_open);
}

void MainMenuDeckPanel::CharacterSelect(CharacterType type) {
    const CharacterInformation* info =
        _characterInformationDataContainer ? _characterInformationDataContainer->Find(type) : nullptr;
    const CharacterUpgradeData* row = FindUpgradeRow(_characterUpgradeDataContainer.get(), type);
    // Stored before the check below, so a type without a row clears the target. Otherwise a later
    // purchase would upgrade the previously selected character.
    targetCharacterUpgradeData = row;
    if (!row || !info) {
        base::LogError(base::Format("DeckPanel: Data not found for {0}", base::EnumName(type)));
        return;
    }
    const auto* cards = Cards();
    const CharacterCardData* card = cards ? cards->GetCharacterCardData(type) : nullptr;
    const int level = row->GetUpgradeLevel();
    SetCharacterData(card, level, row->description);

    // Each stat is its base value plus level times the amount per level. Health and defence drop
    // their fraction, damage keeps it, and luck is rounded to one decimal.
    const std::string health = std::to_string(static_cast<int>(info->maxHealth + static_cast<float>(level * row->healthAddAmount)));
    const std::string damage = base::ToInvariant(info->attackDamage + row->damageAddAmount * static_cast<float>(level));
    Write(characterHealthText, health);
    Write(characterBonusHealthText, "+" + std::to_string(row->healthAddAmount));
    Write(characterDamageText, damage);
    Write(characterBonusDamageText, "+" + base::ToInvariant(row->damageAddAmount));
    Write(characterDefenceText,
          std::to_string(static_cast<int>(info->baseArmorValue + static_cast<float>(level * row->armorAddAmount))));
    Write(characterBonusDefenceText, "+" + std::to_string(row->armorAddAmount));
    Write(characterLuckText, base::Format("{0:0.0}", info->baseCriticalPercent + row->luckyAddAmount * static_cast<float>(level)));
    Write(characterBonusLuckText, base::Format("+{0:0.0}", row->luckyAddAmount));

    const int price = row->GetPurchaseValues();
    Write(purchaseText, SpritePrice("Emerald", price, true));
    Write(purchaseText2, SpritePrice("Emerald", price, true));
    Write(purchaseEvolveText, SpritePrice("Gem", row->evolvePurchaseValue, true));

    const int stage = row->GetEvolveLevel();
    if (evolveProgressParent && evolveProgressImage) {
        // Once the last stage is reached there is nothing left to progress towards, so both bars
        // are hidden.
        const bool evolving = stage < row->totalEvolveLevel;
        Show(evolveProgressParent, evolving);
        Show(evolveProgressParent2, evolving);
        if (evolving) evolveProgressImage->fillAmount(row->GetEvolveProgress());
        if (evolveProgressImage2) evolveProgressImage2->fillAmount(row->GetEvolveProgress());
    }

    const bool miner = type == CharacterType::Miner1;
    Show(minerStatsParent, miner);
    Show(minerCharacter, miner);
    Show(otherStatsParent, !miner);
    Show(otherCharacter, !miner);
    if (miner) {
        // The miner's layout reuses the strings computed above; its speed line is fed from the
        // damage values.
        Write(minerHealthText, health);
        Write(minerBonusHealthText, "+" + std::to_string(row->healthAddAmount));
        Write(minerSpeedText, damage);
        Write(minerBonusSpeedText, "+" + base::ToInvariant(row->damageAddAmount));
        Write(minerLevelText, base::Format("Level {0} ", level + 1));
    } else if (card) {
        ApplyStageSkin(skeletonGraphic, *card, stage);
    }

    // Exactly one of the four purchase objects ends up shown. Locked wins over everything, then a
    // due evolution, then the balance decides between the buy button and the disabled one. An
    // evolution is offered without looking at the balance, so PurchaseButtonClicked has to check
    // it. Example: unlocked, no evolution due, price 30 and balance 5 gives the disabled object.
    const bool locked = !card || !CharacterUnlocked(*card);
    const bool evolveNext = !locked && row->WillEvolveNextUpgrade();
    const bool affordable = !locked && !evolveNext && Balance(1) >= price;
    // Unlock levels are stored from 0 and shown from 1, so a stored 5 reads as 6.
    if (locked && card) SetUnlockText(card->GetUnlockLevel() + 1);
    Show(lockPurchaseButtonObject, locked);
    Show(purchaseEvolveButtonObject, evolveNext);
    Show(purchaseButtonObject, affordable);
    Show(disablePurchaseButtonObject, !locked && !evolveNext && !affordable);

    PunchInSequence(miner ? punchAnimationsPreviewAreaMiners : punchAnimationsPreviewArea);
}

void MainMenuDeckPanel::PurchaseButtonClicked() {
    const CharacterUpgradeData* row = targetCharacterUpgradeData;
    if (!row) {
        base::LogError("DeckPanel: no character selected, nothing to buy");
        return;
    }
    // Decided again from the row, not from which button was pressed. Currency 1 is the green gems
    // and 2 the purple ones.
    const bool evolve = row->WillEvolveNextUpgrade();
    const int currency = evolve ? 2 : 1;
    const int price = evolve ? row->evolvePurchaseValue : row->GetPurchaseValues();
    // A balance equal to the price is enough. Below it, the shop opens and neither the balance nor
    // the level changes.
    if (Balance(currency) < price) {
        OpenShop(_navBar);
        return;
    }
    detail::PlayAudio(AudioID::Buy);
    if (panelPunch) panelPunch->Punch();
    // The price was read before Upgrade raises the level, because afterwards the row would quote
    // the next one. Spending also has to precede the redraw, which compares the remaining balance
    // with the new price: 35 gems at price 30 leave 5, and the disabled object appears.
    detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(currency, price));
    row->Upgrade();
    const CharacterType type = row->characterType;
    CharacterSelect(type);
    if (upgradePunchAnim) upgradePunchAnim->Punch();
    if (upgradeAnimator) upgradeAnimator->SetTrigger(Anim);
    // The list buttons cache nothing but pointers to their data, so Refresh is enough to show the
    // new level, flag and skin.
    for (auto* button : fighterButtons)
        if (button) button->Refresh();
    // Raised after both the balance and the level have changed, so that listeners read the new
    // state.
    detail::Raise(EventTypes::CharacterUpdate);
    detail::Raise(EventTypes::UpdateMmIndicator);
    // The level is read after the upgrade and counted from 1: going from 29 to 30 reports 31.
    if (auto* m = MainManager::Instance; m && m->analyticsManager)
        m->analyticsManager->CharacterUpgrade(type, row->GetUpgradeLevel() + 1);
}

// Closes by activating the navigation bar's home button, which keeps the bar and the visible panel
// in step.
void MainMenuDeckPanel::CloseButtonClicked() {
    if (_navBar && _navBar->homeButtonController) _navBar->homeButtonController->ActiveButton();
}

void MainMenuDeckPanel::SetCharacterData(const CharacterCardData* card, int level, const std::string& description) {
    if (!card) return;
    LocalizeInto(*this, headerCharacterNameText, std::string(base::EnumName(card->characterType)));
    // The level is captured by value, so the callback does not depend on this call still running.
    // Level 4 gives "Level  5 ", where the two spaces come from the separator and the format.
    LocalizeInto(*this, headerLevelText, "Level",
                 [level](const std::string& word) { return word + " " + base::Format(" {0} ", level + 1); });
    LocalizeInto(*this, characterDescriptionText, description);
}

// Expects a level already counted from 1; CharacterSelect adds the one.
void MainMenuDeckPanel::SetUnlockText(int unlockLevel) {
    LocalizeInto(*this, unlockText, "UnlockTo",
                 [unlockLevel](const std::string& word) { return word + " " + base::Format(" {0} ", unlockLevel); });
}

void DeckPanelCharacterButton::Awake() { BindClick<&DeckPanelCharacterButton::OnButtonClicked>(button, this); }

// The lookup has to come first, since Refresh reads the two pointers it stores.
void DeckPanelCharacterButton::OnEnable() {
    LoadData();
    Refresh();
}

void DeckPanelCharacterButton::LoadData() {
    const auto* cards = Cards();
    _cardData = cards ? cards->GetCharacterCardData(characterType) : nullptr;
    _upgradeData = FindUpgradeRow(Upgrades(), characterType);
}

void DeckPanelCharacterButton::Refresh() {
    if (!_cardData || !_upgradeData) {
        base::LogError(base::Format("DeckPanelCharacterButton: data missing for {0}", base::EnumName(characterType)));
        return;
    }
    const int stage = _upgradeData->GetEvolveLevel();
    if (const auto* upgrades = Upgrades(); flagImage && upgrades)
        flagImage->sprite = engine::Sprite(upgrades->GetCharacterEvolveSprite(stage));
    Write(levelText, std::to_string(_upgradeData->GetUpgradeLevel() + 1));
    const bool unlocked = CharacterUnlocked(*_cardData);
    Show(unlockedRoot, unlocked);
    Show(lockedRoot, !unlocked);
    ApplyStageSkin(skeletonGraphic, *_cardData, stage);
}

void DeckPanelCharacterButton::SetCharacterType(CharacterType type) {
    characterType = type;
    LoadData();
    Refresh();
}

// The selection marker is moved onto this button before it is punched, so the animation plays at
// the new place. The button's own level and lock state are not redrawn here; that is Refresh's
// work.
void DeckPanelCharacterButton::OnButtonClicked() {
    detail::PlayAudio(AudioID::ButtonClick);
    if (selectedObject) selectedObject->transform().position(transform().position());
    if (selectedObjectPunchAnim) selectedObjectPunchAnim->Punch();
    if (_mainMenuDeckPanel) _mainMenuDeckPanel->CharacterSelect(characterType);
    if (punchAnim) punchAnim->Punch();
}

bool HeroUpgradeIndicator::Waiting() const {
    auto* data = detail::Data();
    return data && data->characterUpgradeDataContainer && data->GetCharacterUpdateWaiting();
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
