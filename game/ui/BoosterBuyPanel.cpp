/*
 * Sells or grants one booster from a panel that pauses the level. OpenPanel finds the booster's
 * row, fills the texts, raises OnPause and shows the panel; a purchase, the close button or a
 * rewarded grant ends in Close, which hides it and raises OnResume. The base class drives this
 * sequence, while the derived panels supply the icon and the shop. Stock is kept in PlayerPrefs,
 * and spending is announced as an event.
 */
#include "game/ui/BoosterBuyPanel.h"

#include <exception>
#include <string>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/ui/InGameOfferPanelController.h"
#include "game/ui/ShopPanel.h"

namespace Game::Scripts::QuarryRaiders::UI {

using FightSystem::BoosterType;
using SDK::Localization::GameLocalizationManager;

namespace {

// One more booster of that type in stock; the booster buttons refresh.
void AddToStock(BoosterType type) {
    // A missing key counts as 0, so the first booster makes 1. The event comes after the write, so
    // a handler that reads the stock finds the new number.
    const auto key = PrefKeys::BoosterAmount(type);
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) + 1);
    detail::Raise(EventTypes::BoosterValueUpdate, std::make_shared<BoosterArgs>(type, false));
}

}  // namespace

void BoosterPanelBase::Initialize() {
    PanelManager::Initialize();
    BindClick<&BoosterPanelBase::BuyButtonClick>(buyButton, this);
    BindClick<&BoosterPanelBase::CloseButtonClick>(closeButton, this);
}

void BoosterPanelBase::OpenPanel(BoosterType boosterType) {
    auto* data = detail::Data();
    if (!data || !data->boosterDataContainer) {
        base::LogError("[" + gameObject()->name + "] No booster table; the panel stays closed.");
        return;
    }
    try {
        // Keeps a pointer to the table's row, not a copy, so the row must stay in place while the
        // panel uses it.
        _boosterData = &data->boosterDataContainer->GetBoosterData(boosterType);
    } catch (const std::exception& e) {
        base::LogError("[" + gameObject()->name + "] " + e.what());
        // Leaving before OnPause is raised keeps a failed lookup from pausing the level with no
        // panel on screen to resume it.
        return;
    }
    ShowIcon(_boosterData->boosterIcon);
    UpdateText(_boosterData->boosterName, _boosterData->boosterDescription);
    if (boosterPriceText) boosterPriceText->text = std::to_string(_boosterData->purchaseValue);
    detail::Raise(EventTypes::OnPause);
    Appear();
    if (auto* analytics = detail::Analytics()) analytics->BoosterBuyPanelOpen(boosterType);
}

void BoosterPanelBase::UpdateText(const std::string& boosterName, const std::string& boosterDescription) {
    engine::Ref<BoosterPanelBase> self(this);
    // The second lookup starts inside the first one's callback and both texts are set together at
    // the end, so the panel does not show a new name over an old description. Each callback checks
    // self because the panel may be destroyed before the text arrives.
    GameLocalizationManager::Localize(*this, boosterName, [self, boosterDescription](std::string name) {
        if (!self) return;
        GameLocalizationManager::Localize(*self, boosterDescription, [self, name](std::string description) {
            if (!self) return;
            if (self->boosterNameText) self->boosterNameText->text = name;
            if (self->boosterDescriptionText) self->boosterDescriptionText->text = std::move(description);
        });
    });
}

void BoosterPanelBase::BuyButtonClick() {
    // Without a successful OpenPanel there is no row to sell.
    if (!_boosterData) return;
    const auto type = _boosterData->boosterType;
    const int price = _boosterData->purchaseValue;
    // An exact balance is enough: at a price of 50, 50 gems buy and 49 open the shop. The shop
    // branch returns without Close, so no OnResume is raised.
    if (engine::PlayerPrefs::GetInt(PrefKeys::Currency(2), 0) < price) {
        OpenShop();
        return;
    }
    detail::PlayAudio(AudioID::Buy);
    // The balance is not written here; the event carries the currency number and the price.
    detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(2, price));
    AddToStock(type);
    Close();
    if (auto* analytics = detail::Analytics()) analytics->BoosterPurchase(type);
}

void BoosterPanelBase::CloseButtonClick() {
    detail::PlayAudio(AudioID::ButtonClick);
    Close();
}

void BoosterPanelBase::Close() {
    Disappear();
    detail::Raise(EventTypes::OnResume);
}

void BoosterBuyPanel::ShowIcon(const std::string& sprite) {
    if (boosterIcon) boosterIcon->sprite = engine::Sprite(sprite);
}

void BoosterBuyPanel::OpenShop() {
    if (_inGameOfferPanelController) _inGameOfferPanelController->OpenOfferPanel(FightSystem::InGameOfferPanelType::Shop);
}

void BoosterBuyPanelWithRewarded::Initialize() {
    BoosterPanelBase::Initialize();
    BindClick<&BoosterBuyPanelWithRewarded::RewardedButtonClick>(rewardedButton, this);
    BindClick<&BoosterBuyPanelWithRewarded::RewardedButtonClick>(rewardedButton2, this);
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::RewardedTicketUpdate,
                      EventHandler::Of<&BoosterBuyPanelWithRewarded::RewardedTicketUpdate>(this), true);
    // Sets the two button faces at once instead of waiting for the first ticket event. The handler
    // does not read its argument, so null will do.
    RewardedTicketUpdate(nullptr);
}

void BoosterBuyPanelWithRewarded::OpenPanel(BoosterType boosterType) {
    // Each opening allows one rewarded grant again.
    _isRewardedWatched = false;
    _boosterType = boosterType;
    BoosterPanelBase::OpenPanel(boosterType);
}

void BoosterBuyPanelWithRewarded::ShowIcon(const std::string& sprite) {
    for (auto* icon : boosterIcon)
        if (icon) icon->sprite = engine::Sprite(sprite);
}

void BoosterBuyPanelWithRewarded::OpenShop() {
    if (_shopPanel) _shopPanel->Appear();
}

void BoosterBuyPanelWithRewarded::RewardedButtonClick() {
    auto* rewarded = detail::RewardedAds();
    if (!rewarded || !rewarded->IsReady() || _isRewardedWatched) return;
    // Set before the advertisement starts, so a second tap on either button while it runs is
    // ignored.
    _isRewardedWatched = true;
    // The booster type is captured by value at the tap, so the grant goes to that booster even if
    // _boosterType changes before the callback.
    rewarded->ShowRewardedAd([self = engine::Ref<BoosterBuyPanelWithRewarded>(this), type = _boosterType] {
        if (self) self->RewardedGrant(type);
    }, "BoosterRewarded" + base::EnumName(_boosterType));
}

// The stock grows by one and the booster starts from it at once, for half its time.
void BoosterBuyPanelWithRewarded::RewardedGrant(BoosterType type) {
    if (auto* boosters = FightSystem::TeamBoosterManager::Instance) ++boosters->boosterRewardedButtonWatchedCount;
    // Comes before the use request, which starts the booster from this stock.
    AddToStock(type);
    detail::Raise(EventTypes::BoosterUseRequest, std::make_shared<BoosterArgs>(type, true));
    Close();
}

void BoosterBuyPanelWithRewarded::RewardedTicketUpdate(const EventArgsPtr&) {
    // Exactly one face is meant to show: no tickets gives the advertisement button, one or more
    // the ticket button. Both lead to the same click handler.
    const bool ticket = engine::PlayerPrefs::GetInt(PrefKeys::Currency(3), 0) > 0;
    if (rewardedButton2) rewardedButton2->gameObject()->SetActive(ticket);
    if (rewardedButton) rewardedButton->gameObject()->SetActive(!ticket);
}

}  // namespace Game::Scripts::QuarryRaiders::UI
