/*
 * Fills a dealt booster card from its data row and keeps its badges in step with the skip tickets
 * held; it also counts repeated picks on a preview card. SetCard looks up the row and keeps a
 * copy, UpdateText draws the face from it, and SetToken finishes by choosing between the
 * advertisement and ticket looks. The ticket event calls SetToken alone, which works from the
 * stored copy without another lookup.
 */
#include "game/ui/WaveCardController.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders::UI {

using SDK::Localization::GameLocalizationManager;

namespace {


// The text may be gone by the time the string arrives, so the callback holds a Ref to it and not
// the bare pointer.
void LocalizeInto(engine::Component& owner, engine::Text* text, const std::string& key) {
    if (!text) return;
    GameLocalizationManager::Localize(owner, key, [target = engine::Ref<engine::Text>(text)](std::string s) {
        if (target) target->SetText(std::move(s));
    });
}


}  // namespace

void WaveCardController::Initialize() {
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::RewardedTicketUpdate, EventHandler::Of<&WaveCardController::RewardedTicketUpdate>(this),
                      true);
}

void WaveCardController::SetCard(FightSystem::BoosterCardType boosterCardType) {
    // Set before the lookup, so the card knows its dealt type even when no row is found.
    myBoosterCardType = boosterCardType;
    auto* data = detail::Data();
    const BoosterCardData* row =
        data && data->boosterCardDataContainer ? data->boosterCardDataContainer->GetBoosterCardDataByType(boosterCardType)
                                               : nullptr;
    if (!row) {
        // A dealt type without a row keeps the previous face; a pick takes it as a free card.
        myBoosterCardData.reset();
        base::LogError("[WaveCardController] No booster card row for " + std::string(base::EnumName(boosterCardType)));
        return;
    }
    myBoosterCardData = *row;
    UpdateText(*myBoosterCardData);
}

void WaveCardController::UpdateText(const BoosterCardData& data) {
    if (cardImage) cardImage->sprite = engine::Sprite(data.cardSprite);
    LocalizeInto(*this, cardTitle, data.cardTitle);
    LocalizeInto(*this, cardDescription, data.cardDescription);
    // The same card object is dealt again and again, so all three labels are hidden first. A
    // rarity outside the three keys, such as COMMON or an empty one, then leaves none showing.
    Show(cardRareObject, false);
    Show(cardEpicObject, false);
    Show(cardLegendaryObject, false);
    engine::Text* label = data.cardType == "RARE"        ? cardRareObject
                          : data.cardType == "EPIC"      ? cardEpicObject
                          : data.cardType == "LEGENDARY" ? cardLegendaryObject
                                                         : nullptr;
    if (label) {
        Show(label, true);
        LocalizeInto(*this, label, data.cardType);
    }
    if (data.rewardedCard) {
        // The ticket badge is not touched for a rewarded card; SetToken settles it.
        Show(addFreeObject, true);
    } else {
        Show(addFreeObject, false);
        Show(addUseObject, false);
    }
    // Must come after the picture and badges above, because it replaces them when a rewarded card
    // meets a held ticket.
    SetToken();
}

void WaveCardController::SetToken() {
    // The event can arrive before any deal, after a deal without a row, or on a free card; none of
    // these has a ticket face.
    if (!myBoosterCardData || !myBoosterCardData->rewardedCard) return;
    if (cardImage)
        cardImage->sprite = engine::Sprite(HoldsSkipTicket() ? myBoosterCardData->cardSpriteWithToken : myBoosterCardData->cardSprite);
    // With no ticket badge, the advertisement badge stays as UpdateText left it.
    if (addUseObject) ShowRewardedFace(addFreeObject, addUseObject);
}

void PreviewCardImage::SelectedCard() {
    ++cardAmount;
    gameObject()->SetActive(true);
    // The first pick clears the text and the second shows "x2".
    if (cardAmountText) cardAmountText->SetText(cardAmount > 1 ? base::Format("x{0}", cardAmount) : std::string());
    if (punchAnim) punchAnim->Punch(0.0f);
}

}  // namespace Game::Scripts::QuarryRaiders::UI
