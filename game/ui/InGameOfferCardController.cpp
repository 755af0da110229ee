/*
 * Runs one offer card from setup to claim. SetCard copies the table row into myData and draws the
 * card from it; a tap then takes the path that the row's purchase type selects, and the paths that
 * pay out meet in ClaimReward. The claimed flag and myData are the shared state: a card without
 * data, or one already claimed, ignores taps, and SetCard clears the flag for the next offer.
 * Awake binds the buttons and Initialize subscribes to ticket changes, so each must have run
 * before its kind of input reaches the card.
 */
#include "game/ui/InGameOfferCardController.h"

#include <string>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PanelManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/liveops/AdsManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/liveops/RewardedAdsController.h"
#include "game/ui/InGameChestOfferPanel.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders::ChestOffer {

using FightSystem::InGameOfferCardType;
using UI::Show;
using FightSystem::PurchaseType;

namespace {


// A currency with no stored value yet counts as 0.
int Balance(int currency) { return engine::PlayerPrefs::GetInt(PrefKeys::Currency(currency), 0); }

}  // namespace

void InGameOfferCardController::Awake() {
    for (auto* button : cardButtons) BindClick<&InGameOfferCardController::CardButtonClick>(button, this);
    claimed = false;
}

void InGameOfferCardController::Initialize() {
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::RewardedTicketUpdate,
                      EventHandler::Of<&InGameOfferCardController::RewardedTicketUpdate>(this), true);
}

void InGameOfferCardController::SetCard(InGameOfferCardType inGameOfferCardType) {
    auto* data = detail::Data();
    const InGameOfferCardData* row = data && data->inGameOfferCardDataContainer
                                         ? data->inGameOfferCardDataContainer->GetInGameOfferCardDataByType(inGameOfferCardType)
                                         : nullptr;
    // The reset comes before the row check, so a type missing from the table also loses the face
    // and the claimed mark of the card shown before.
    ResetCard();
    if (!row) {
        // Nothing to claim: the card shows no face and ignores taps.
        myData.reset();
        base::LogError("[InGameOfferCardController] No chest offer card row for " +
                       std::string(base::EnumName(inGameOfferCardType)));
        return;
    }
    // The row is copied, so later taps use the price and purchase type as they were when the card
    // was set.
    myData = *row;
    cardType = row->inGameOfferCardType;
    if (cardImage) cardImage->sprite = engine::Sprite(row->cardSprite);
    // Stays empty for purchase kinds other than gem and emerald, which clears a price left by the
    // card shown before.
    std::string price;
    if (row->purchaseType == PurchaseType::GemPurchase)
        price = base::Format("<sprite name=\"Gem\">{0}", row->purchaseValue);
    else if (row->purchaseType == PurchaseType::EmeraldPurchase)
        price = base::Format("<sprite name=\"eMERALD\">{0}", row->purchaseValue);
    for (auto* text : purchaseTexts)
        if (text) text->SetText(price);
    if (stateObjects.empty()) {
        if (!_reportedNoFaces) {
            _reportedNoFaces = true;
            base::LogError("[InGameOfferCardController] The card has no state faces; none is shown.");
        }
    } else {
        const auto faces = static_cast<int>(stateObjects.size());
        // The second modulo keeps the index in range for a negative value too: with 4 faces, 5
        // gives 1, while -1 gives -1, then 3, then 3.
        Show(stateObjects[static_cast<std::size_t>(((static_cast<int>(row->purchaseType) % faces) + faces) % faces)], true);
    }
    UpdateText(*row);
    if (cardType == InGameOfferCardType::MinerExtra) ShowRewardedFace();
}

void InGameOfferCardController::ResetCard() {
    for (auto* face : stateObjects) Show(face, false);
    Show(claimedObject, false);
    claimed = false;
}

void InGameOfferCardController::UpdateText(const InGameOfferCardData& inGameOfferCardData) {
    if (!descriptionText) return;
    // The callback tests its own reference, since the string may arrive after the text is gone.
    SDK::Localization::GameLocalizationManager::Localize(
        *this, inGameOfferCardData.description, [text = engine::Ref<engine::Text>(descriptionText)](std::string s) {
            if (text) text->SetText(std::move(s));
        });
}

void InGameOfferCardController::ShowRewardedFace() { UI::ShowRewardedFace(rewardedButton, rewardedTokenButton); }

void InGameOfferCardController::RewardedTicketUpdate(const EventArgsPtr&) {
    // A claimed card is left out because ShowRewardedFace would bring back a button that the claim
    // has hidden.
    if (myData && !claimed && cardType == InGameOfferCardType::MinerExtra) ShowRewardedFace();
}

void InGameOfferCardController::CardButtonClick() {
    if (claimed || !myData) return;
    switch (myData->purchaseType) {
        case PurchaseType::Free: ClaimReward(); return;
        case PurchaseType::Rewarded: {
            auto* m = MainManager::Instance;
            auto* rewarded = m && m->adsManager ? m->adsManager->rewardedAdsController.Get() : nullptr;
            if (rewarded)
                rewarded->ShowRewardedAd(
                    [self = engine::Ref<InGameOfferCardController>(this)] {
                        // The advertisement may outlast the card, so the claim runs only if the
                        // card still exists.
                        if (self) self->ClaimReward();
                    },
                    kRewardedPlacementPrefix + std::string(base::EnumName(cardType)));
            return;
        }
        case PurchaseType::GemPurchase:
        case PurchaseType::EmeraldPurchase: {
            const int currency = myData->purchaseType == PurchaseType::GemPurchase ? 2 : 1;
            // A balance equal to the price is enough: at a price of 300, 300 gems buy the card and
            // 299 open the shop.
            if (Balance(currency) < myData->purchaseValue) {
                if (_shopPanel) _shopPanel->Appear();
                return;
            }
            // The balance is not written here; the event carries the currency and the amount
            // spent.
            detail::Raise(EventTypes::CurrencySpent, std::make_shared<CurrencyArgs>(currency, myData->purchaseValue));
            ClaimReward();
            return;
        }
        case PurchaseType::GoldPurchase: return;
    }
}

void InGameOfferCardController::ClaimReward() {
    if (claimed) return;
    // Set before the calls below, so a claim that comes back in through one of them, or a repeated
    // reward callback, ends at the check above.
    claimed = true;
    detail::PlayAudio(AudioID::Buy);
    if (auto* m = MainManager::Instance; m && m->analyticsManager) m->analyticsManager->ChestBoosterPurchase(cardType);
    if (punchAnim) punchAnim->Punch(0.0f);
    for (auto* face : stateObjects) Show(face, false);
    Show(rewardedTokenButton, false);
    Show(claimedObject, true);
    if (_chestPanel) _chestPanel->ClaimAction();
    if (auto* boosters = FightSystem::TeamBoosterManager::Instance) boosters->BlueTeamChestOfferCardAdd(cardType);
}

}  // namespace Game::Scripts::QuarryRaiders::ChestOffer
