/*
 * Runs the end of a level for both outcomes, with Traits choosing the amounts, switches and
 * placements. The first Appear binds the buttons and calls GetRewards, which computes the totals,
 * writes them to the texts and adds them to the saved balances; later calls only set up the two
 * buttons again. The totals stay in the panel because Double grants the same amounts a second time
 * after the advertisement. ContinueButtonClicked ends the path by starting the reward show and a
 * timer that raises GoToMainMenu.
 */
#include "game/ui/InGameResultPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/battle/GameFlowManager.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/InterstitialAdsController.h"
#include "game/liveops/RcGameConfigManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/ui/LevelPanels.h"
#include "game/ui/RewardShowPanel.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders::UI {

// The values follow the order of the fields in Traits. The last two are pointers to members, so
// the shared code can read the right switch from whichever config it has just fetched, without
// testing for a win or a loss.
const InGameResultPanel::Traits InGameWinPanel::kTraits{
    true,
    "[InGameWinPanel] GetContinueOpenDelay: ",
    "game_win_rewarded_2x_button",
    "WinPanel_ContinueButton",
    &RewardedValuesConfig::win_panel_rewarded_button_enabled,
    &InterstitialOnLevelEndCapConfig::Interstitial_cap_on_next_level_enabled,
};

const InGameResultPanel::Traits InGameLosePanel::kTraits{
    false,
    "[LosePanel] GetContinueOpenDelay: ",
    "game_lose_rewarded_2x_button",
    "LosePanel_ContinueButton",
    &RewardedValuesConfig::lose_panel_rewarded_button_enabled,
    &InterstitialOnLevelEndCapConfig::Interstitial_cap_on_fail_home_return_enabled,
};

namespace {

// Saturates instead of wrapping, so callers do their sums and products in 64 bits and narrow only
// the result.
int Clamp32(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}


void Write(engine::Text* text, std::int64_t value) {
    if (text) text->SetText(std::to_string(value));
}

// Gems go straight into the balances: the main menu reads them afresh.
void Grant(int currency, int amount) {
    const auto key = PrefKeys::Currency(currency);
    // A balance of 2,147,483,600 plus 100 is stored as 2,147,483,647 rather than turning negative.
    // A currency never saved before counts as 0.
    engine::PlayerPrefs::SetInt(key, Clamp32(static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(key, 0)) + amount));
}


// Without the config manager or its entry, the switches take the defaults of the config type.
// Callers get a copy, so there is no pointer for them to check.
RewardedValuesConfig RewardedValues() {
    auto* rc = RcGameConfigManager::Instance;
    return rc && rc->RewardedValues ? *rc->RewardedValues : RewardedValuesConfig{};
}

InterstitialOnLevelEndCapConfig LevelEndCaps() {
    auto* rc = RcGameConfigManager::Instance;
    return rc && rc->InterstitialOnLevelEndCap ? *rc->InterstitialOnLevelEndCap : InterstitialOnLevelEndCapConfig{};
}

}  // namespace

void InGameResultPanel::Initialize() {
    PanelManager::Initialize();
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::RewardedTicketUpdate, EventHandler::Of<&InGameResultPanel::RewardedTicketUpdate>(this),
                      true);
    // Called by hand to set the rewarded button's face before the first ticket event. The handler
    // ignores its argument, so null is fine.
    RewardedTicketUpdate(nullptr);
}

void InGameResultPanel::RewardedTicketUpdate(const EventArgsPtr&) { ShowRewardedFace(rewardedObject, rewardedTokenObject); }

// Must run once per panel: a second pass would grant the rewards again. Appear guards it with
// _activated.
void InGameResultPanel::FirstActivation() {
    BindClick<&InGameResultPanel::ContinueButtonClicked>(continueButton, this);
    BindClick<&InGameResultPanel::RewardedButtonClick>(rewardedButton, this);
    // The won level's blocker is lifted here; the lost level's starts lifted in the scene.
    if (_traits.won) Show(blockRaycast, false);
    GetRewards();
}

void InGameResultPanel::GetRewards() {
    auto* data = detail::Data();
    // Declared ahead of the reference below because that may bind to it and needs it alive until
    // the end of the method.
    const GeneralEconomyDataContainer fallback;
    const GeneralEconomyDataContainer& economy =
        data && data->generalEconomyDataContainer ? *data->generalEconomyDataContainer : fallback;

    int baseGem1 = _traits.won ? economy.winCurrencyAmountGem1 : economy.loseCurrencyAmountGem1;
    const int baseGem2 = _traits.won ? economy.winCurrencyAmountGem2 : economy.loseCurrencyAmountGem2;
    // "Level" already counts the level just won: 1 is the first win.
    if (_traits.won && detail::SavedLevel() == 1) baseGem1 = kFirstWinGreenGems;
    _totalRewardsGem1 = baseGem1;
    _totalRewardsGem2 = baseGem2;
    Write(rewardTextGem1, _totalRewardsGem1);
    Write(rewardTextGem2, _totalRewardsGem2);
    Show(LevelGem2Row(), baseGem2 > 0);

    const int kills = _gameFlowManager ? _gameFlowManager->totalEnemyKillCount : 0;
    if (killCountText) killCountText->SetText("x" + std::to_string(kills));
    // The purple rate may be a fraction per kill, so it is multiplied first and truncated
    // afterwards: 0.25 × 10 kills = 2.5 pays 2 gems. Truncating per kill would pay nothing.
    const float purple = economy.GetEnemyDefeatCurrencyAmountGem2() * static_cast<float>(kills);
    const int purpleKills = Clamp32(static_cast<std::int64_t>(std::trunc(static_cast<double>(purple))));
    Write(killRewardTextGem2, purpleKills);
    // Tests the untruncated product, which reaches 1 exactly when at least one whole gem is paid,
    // so a row reading 0 stays hidden.
    Show(KillGem2Row(), purple >= 1.0f);
    const int greenKills = Clamp32(static_cast<std::int64_t>(economy.enemyDefeatCurrencyAmountGem1) * kills);
    Write(killRewardTextGem1, greenKills);

    // Level and kill rewards are shown separately above and joined here: 20 green for the level
    // and 30 kills at 2 each make 20 + 60 = 80.
    _totalRewardsGem1 = Clamp32(static_cast<std::int64_t>(_totalRewardsGem1) + greenKills);
    _totalRewardsGem2 = Clamp32(static_cast<std::int64_t>(_totalRewardsGem2) + purpleKills);
    Write(totalTextGem1, _totalRewardsGem1);
    Write(totalTextGem2, _totalRewardsGem2);
    // Paid as soon as the panel shows, not on continue, so the reward does not depend on which
    // button is pressed.
    Grant(1, _totalRewardsGem1);
    Grant(2, _totalRewardsGem2);
    Show(TotalGem2Row(), _totalRewardsGem2 > 0);
}

void InGameResultPanel::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    if (!_activated) {
        _activated = true;
        FirstActivation();
    }
    // A fade left over from an earlier showing would go on changing the alpha set below.
    _continueButtonTween.Kill();
    auto* continueTransform = continueButton ? &continueButton->transform() : nullptr;
    // The member pointer is read from _traits first and then applied to the fetched config, since
    // .* binds more loosely than the plain dot.
    if (!(RewardedValues().*_traits.rewardedSwitch)) {
        Show(rewardedButton ? rewardedButton->gameObject() : nullptr, false);
        // Restores full alpha and size, because an earlier showing with the offer may have left
        // the button shrunk or faded.
        if (continueCanvasGroup) continueCanvasGroup->alpha(1.0f);
        if (continueTransform) continueTransform->localScale(engine::Vector3::one());
        return;
    }
    Show(rewardedButton ? rewardedButton->gameObject() : nullptr, true);
    if (continueTransform)
        continueTransform->localScale(engine::Vector3(kContinueOfferScale, kContinueOfferScale, kContinueOfferScale));
    if (!continueCanvasGroup) return;
    continueCanvasGroup->alpha(0.0f);
    // With the default delay the button begins to appear after 2.8 s and is fully visible at 3.05
    // s. The unscaled clock keeps this going when game time is slowed or stopped.
    _continueButtonTween = engine::DOFade(*continueCanvasGroup, 1.0f, kContinueFadeTime)
                               .SetDelay(GetContinueOpenDelay())
                               .SetUpdate(engine::Clock::Unscaled);
}

float InGameResultPanel::GetContinueOpenDelay() const {
    const float delay = detail::RemoteFloat(FightSystem::RcKey::WinLosePanelContinueButtonOpenDelay,
                                            kDefaultContinueOpenDelay);
    base::LogInfo(base::Format("{0}{1}", _traits.logTag, delay));
    return delay;
}

void InGameResultPanel::RewardedButtonClick() {
    auto* m = MainManager::Instance;
    auto* rewarded = m && m->adsManager ? m->adsManager->rewardedAdsController.Get() : nullptr;
    if (rewarded && rewarded->IsReady())
        rewarded->ShowRewardedAd(
            [self = engine::Ref<InGameResultPanel>(this)] {
                if (self) self->Double();
            },
            _traits.rewardedPlacement);
    // One offer per panel: without an advertisement it is simply gone.
    Show(rewardedButton ? rewardedButton->gameObject() : nullptr, false);
}

// The base amount is already in the balance, so only the totals are granted again while the texts
// show twice as much: for a total of 80, the text reads 160 and another 80 is added. The fields
// themselves stay undoubled.
void InGameResultPanel::Double() {
    Write(totalTextGem1, 2 * static_cast<std::int64_t>(_totalRewardsGem1));
    Write(totalTextGem2, 2 * static_cast<std::int64_t>(_totalRewardsGem2));
    Grant(1, _totalRewardsGem1);
    Grant(2, _totalRewardsGem2);
}

void InGameResultPanel::ContinueButtonClicked() {
    if (_inGameOfferPanelController) _inGameOfferPanelController->blockInGameOfferPanel = true;
    // The return to the menu does not hang on the advertisement: with the switch off or no
    // controller, the steps below run just the same.
    if (LevelEndCaps().*_traits.interstitialSwitch) {
        auto* m = MainManager::Instance;
        if (m && m->adsManager && m->adsManager->interstitialAdsController)
            m->adsManager->interstitialAdsController->ShowInterstitial(_traits.interstitialPlacement);
    }
    detail::PlayAudio(AudioID::ButtonClick);
    Show(blockRaycast, true);
    if (auto* show = MainMenu::RewardShowPanel::Instance) show->RewardAnimStart(RewardShown());
    // The callback captures nothing of the panel, so it needs no check that the panel still
    // exists.
    StartTimer(kMainMenuDelay, [] { detail::Raise(EventTypes::GoToMainMenu); }, engine::Clock::Unscaled);
}

// Runs on every enable, so the choice can change between showings. A draw of 0 shows the first
// bundle and hides the second, 1 does the reverse; with fewer than two bundles nothing is touched.
void InGameResultPanel::SetBundles() {
    if (bundles.size() < 2) return;
    const int r = engine::Random::Range(0, 2);
    Show(bundles[0], r == 0);
    Show(bundles[1], r == 1);
}

}  // namespace Game::Scripts::QuarryRaiders::UI
