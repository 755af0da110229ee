/*
 * Runs the menu's home panel and the popup that rewards a newly unlocked map. The home panel fills
 * its theme, progress and hard-level parts in Initialize, not on each Appear, and its buttons lead
 * to other panels directly or through the navigation bar. The popup looks up the unlocked theme
 * when it appears and keeps pointers to it and to the theme before it, whose completion it pays
 * for. Claiming marks the reward as taken, raises the two payments, closes the popup and then
 * reports that the menu queue has ended.
 */
#include "game/ui/mainmenu/MainMenuMainPanel.h"

#include <cstdint>
#include <string>

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/LevelListDataContainer.h"
#include "game/ui/PanelFaces.h"
#include "game/ui/RewardShowPanel.h"
#include "game/ui/mainmenu/MenuPanelSupport.h"
#include "game/ui/mainmenu/MmNavBar.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

namespace {

// Null while there is no data manager or no theme container, so callers check it before use.
const ThemeDataContainer* Themes() {
    auto* data = detail::Data();
    return data ? data->themeDataContainer.get() : nullptr;
}

}  // namespace

void MainMenuMainPanel::Initialize() {
    BindClick<&MainMenuMainPanel::StatsButtonClicked>(statsButton, this);
    BindClick<&MainMenuMainPanel::DeckButtonClicked>(deckButton, this);
    BindClick<&MainMenuMainPanel::DeckButtonClicked>(deckButton2, this);
    BindClick<&MainMenuMainPanel::ShopButtonOpen>(shopButton, this);
    BindClick<&MainMenuMainPanel::DailyButtonOpen>(dailyButton, this);
    BindClick<&MainMenuMainPanel::PetSecretButton>(petButton, this);
    SetTheme();
    if (auto* themes = Themes(); themes && missionProgressImage)
        missionProgressImage->fillAmount(themes->GetThemeProgressFloat());
    CheckHardLevelsButton();
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::LocalizationLanguageUpdate, EventHandler::Of<&MainMenuMainPanel::UpdateThemeText>(this),
                      true);
}

void MainMenuMainPanel::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    // Raised after the base class has handled the opening, so listeners hear of a panel that is
    // already appearing.
    detail::Raise(EventTypes::MainMenuHomePanelOpen);
}

void MainMenuMainPanel::SetTheme() {
    auto* themes = Themes();
    if (!themes) return;
    const ThemeData& theme = themes->GetActiveTheme();
    SetTexts({mapCompletedReward1}, std::to_string(theme.GetRewardGem1()));
    SetTexts({mapCompletedReward2}, std::to_string(theme.GetRewardGem2()));
    UpdateThemeText();
}

void MainMenuMainPanel::UpdateThemeText(const EventArgsPtr&) {
    auto* themes = Themes();
    if (!themes) return;
    // Themes are counted from 0 and shown from 1, so index 0 gives the prefix "1." in front of the
    // localized name. The callback below takes its own copy of the prefix and does not depend on
    // this local.
    std::string number = std::to_string(static_cast<std::int64_t>(themes->GetThemeIndex()) + 1) + ".";
    LocalizeInto(*this, themeNameText, themes->GetActiveTheme().themeName,
                 [number](const std::string& name) { return number + name; });
}

void MainMenuMainPanel::CheckHardLevelsButton() {
    auto* data = detail::Data();
    const bool fake = data && data->levelListDataContainer &&
                      data->levelListDataContainer->IsLastLevelFakeLevel(engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0));
    const int level = detail::SavedLevel();
    // A last level that counts as fake shows the button at any level. Otherwise it takes an even
    // level from 4 on: 4, 6 and 8 show it, while 2, 5 and 7 do not.
    Show(hardLevelsButton, fake || (level >= 4 && level % 2 == 0));
}

void MainMenuMainPanel::StatsButtonClicked() {
    if (_mainMenuStatsPanel) _mainMenuStatsPanel->Appear(nullptr);
    detail::PlayAudio(AudioID::ButtonClick);
}

// Activates the bar's own button instead of opening the panel directly, so the bar's selection
// follows.
void MainMenuMainPanel::DeckButtonClicked() {
    if (_mmNavBar && _mmNavBar->heroesButtonController) _mmNavBar->heroesButtonController->ActiveButton();
}

void MainMenuMainPanel::PetSecretButton() {
    if (_mmNavBar && _mmNavBar->petButtonController) _mmNavBar->petButtonController->ActiveButton();
}

void MainMenuMainPanel::DailyButtonOpen() {
    detail::PlayAudio(AudioID::ButtonClick);
    if (_mainMenuDailyPanel) _mainMenuDailyPanel->Appear(nullptr);
}

void MainMenuMainPanel::ShopButtonOpen() { detail::PlayAudio(AudioID::ButtonClick); }

void MainMenuMapUnlocked::Awake() { BindClick<&MainMenuMapUnlocked::ClaimButtonClicked>(claimButton, this); }

void MainMenuMapUnlocked::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    auto* themes = Themes();
    if (!themes) return;
    // Without an unlocked theme the popup keeps its earlier contents, and if it never had any, the
    // claim handler returns at once.
    if (const ThemeData* theme = themes->GetUnlockedCheckTheme()) SetTheme(*theme);
}

void MainMenuMapUnlocked::SetTheme(const ThemeData& theme) {
    // Both pointers refer to themes owned elsewhere and have to stay valid until the claim.
    _themeData = &theme;
    // The reward belongs to the map just completed, one index below the unlocked one: unlocking
    // index 3 pays the gems of index 2. The container is used unchecked because Appear has already
    // tested it.
    _themePrevious = &Themes()->GetThemeWithIndex(theme.themeIndex - 1);
    if (themeImage) themeImage->sprite = engine::Sprite(theme.themePanelSprite);
    SetTexts({currencyText1}, std::to_string(_themePrevious->GetRewardGem1()));
    SetTexts({currencyText2}, std::to_string(_themePrevious->GetRewardGem2()));
    UpdateThemeText();
}

void MainMenuMapUnlocked::UpdateThemeText(const EventArgsPtr&) {
    if (auto* themes = Themes()) LocalizeInto(*this, mapNameText, themes->GetActiveTheme().themeName);
}

void MainMenuMapUnlocked::ClaimButtonClicked() {
    if (!_themeData || !_themePrevious) return;
    // The mark is stored under the new theme's index although the amounts come from the previous
    // theme, and it is written before the payments are raised.
    engine::PlayerPrefs::SetInt(PrefKeys::ThemeUnlockRewardClaimed(_themeData->themeIndex), 1);
    detail::Raise(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(1, _themePrevious->GetRewardGem1()));
    detail::Raise(EventTypes::CurrencyEarned, std::make_shared<CurrencyArgs>(2, _themePrevious->GetRewardGem2()));
    if (auto* show = RewardShowPanel::Instance) show->CoinRewardAnim();  // the overlay's two-gem show
    Disappear();
    // Comes last, after the popup has been told to disappear, so whatever follows in the queue
    // does not start while this one is still open.
    detail::Raise(EventTypes::MainMenuQueueEnded);
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
