/*
 * Sells one miner slot, either for gold or for a rewarded advertisement. Initialize() connects the
 * click and then prepares one of two faces: a localized label with ticket marks kept current by
 * events, or a gold price. A click takes the matching path, and both paths meet in
 * MinerPurchaseAction(), which puts the miner to work, hides the button and announces the
 * purchase.
 */
#include "game/battle/AddMinerButton.h"

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "game/battle/BattleServices.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/MinerDataContainer.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/RewardedAdsController.h"

namespace Game::Scripts::QuarryRaiders::Level {

namespace {
constexpr int kGold = 0;
constexpr int kSkipTicket = 3;
}  // namespace

std::optional<int> AddMinerButton::Cost() const {
    auto* data = detail::Data();
    if (!data || !data->minerDataContainer) return std::nullopt;
    const auto& costs = data->minerDataContainer->minerPurchaseCosts;
    // With three costs the valid slots are 0 to 2. Slots -1 and 3 give no cost, and callers must
    // treat that as not for sale, not as free.
    if (minerIndex < 0 || static_cast<std::size_t>(minerIndex) >= costs.size()) return std::nullopt;
    return costs[static_cast<std::size_t>(minerIndex)];
}

void AddMinerButton::Initialize() {
    // The handler holds a weak reference, so a click that arrives after the component is gone does
    // nothing.
    if (addMinerButton) addMinerButton->onClick.Connect([self = engine::Ref<AddMinerButton>(this)] {
        if (self) self->MinerPurchaseButtonClick();
    });
    // Handled before the cost is looked up, so a rewarded slot works without an entry in the cost
    // table.
    if (isRewarded) {
        UpdateText();
        if (auto* bus = detail::Bus()) {
            bus->Register(EventTypes::LocalizationLanguageUpdate,
                          EventHandler::Of<&AddMinerButton::LocalizationLanguageUpdate>(this), true);
            bus->Register(EventTypes::RewardedTicketUpdate, EventHandler::Of<&AddMinerButton::RewardedTicketUpdate>(this),
                          true);
        }
        // Sets the marks for the tickets held now; later changes arrive through
        // RewardedTicketUpdate().
        CheckTicketVisual();
        return;
    }
    auto cost = Cost();
    if (!cost) {
        // A slot the miner table has no price for cannot be sold: it stays hidden.
        base::LogError("[AddMinerButton] Miner slot " + std::to_string(minerIndex) +
                       " has no purchase cost; its button stays hidden.");
        gameObject()->SetActive(false);
        return;
    }
    if (addMinerPurchaseText) addMinerPurchaseText->text = "<sprite name=\"Gold\">" + std::to_string(*cost);
}

void AddMinerButton::MinerPurchaseButtonClick() {
    if (isRewarded) {
        auto* registry = MainManager::Instance;
        auto* ads = registry && registry->adsManager ? registry->adsManager->rewardedAdsController.Get() : nullptr;
        if (!ads) {
            base::LogWarning("[AddMinerButton] No rewarded advertisements; the slot stays locked.");
            return;
        }
        // Nothing is unlocked at this point. The slot opens only when the controller calls back,
        // and by then the button may be gone, hence the weak reference.
        ads->ShowRewardedAd([self = engine::Ref<AddMinerButton>(this)] {
            if (self) self->MinerPurchaseAction();
        }, kRewardedPlacement);
        return;
    }
    auto cost = Cost();
    if (!cost) return;
    // A balance equal to the price is enough: 50 gold buys a miner that costs 50. A balance never
    // stored counts as 0.
    if (engine::PlayerPrefs::GetInt(PrefKeys::Currency(kGold), 0) < *cost) return;
    // The button does not write the balance itself; it announces the amount to be spent through
    // this event.
    detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(kGold, *cost));
    MinerPurchaseAction();
}

// Asks for no payment, so call it only once the gold is spent or the advertisement has paid out.
void AddMinerButton::MinerPurchaseAction() {
    if (_playerMinersManager) _playerMinersManager->MinerAdd(minerIndex);
    gameObject()->SetActive(false);
    detail::Raise(EventTypes::MinerPurchase);
    detail::PlayAudio(AudioID::Buy);
}

void AddMinerButton::CheckTicketVisual() {
    // The marks are switched as a pair so that exactly one shows; with either one unset, both are
    // left as they are.
    if (!rewardedAdMark || !skipTicketMark) return;
    const bool hasTicket = engine::PlayerPrefs::GetInt(PrefKeys::Currency(kSkipTicket), 0) > 0;
    rewardedAdMark->SetActive(!hasTicket);
    skipTicketMark->SetActive(hasTicket);
}

void AddMinerButton::UpdateText() {
    if (!addMinerPurchaseText) return;
    using Game::Scripts::SDK::Localization::GameLocalizationManager;
    GameLocalizationManager::Localize(*this, "FREE", [this](std::string text) {
        // The label is tested again because the text may be delivered after this function has
        // returned.
        if (addMinerPurchaseText) addMinerPurchaseText->text = std::move(text);
    });
}

}  // namespace Game::Scripts::QuarryRaiders::Level
