/*
 * Finds booster card and chest offer rows by type, and builds both tables from their authored
 * JSON. Each FromJson hands ReadRows a lambda that fills one default-built row, so a field absent
 * from the JSON leaves that row's default in place. The lookups scan the loaded vector directly,
 * so neither table needs an indexing step before use.
 */
#include "game/framework/data/BoosterCardDataContainer.h"
#include "game/framework/data/InGameOfferCardDataContainer.h"
#include "game/framework/data/JsonRead.h"

// Scans in authored order, so if a type is repeated the first row answers. The pointer refers into
// boosterCardDataArray and goes stale when that vector changes or its container is destroyed. A
// type without a row gives null, which the caller must check.
const BoosterCardData* BoosterCardDataContainer::GetBoosterCardDataByType(FightSystem::BoosterCardType type) const {
    for (const auto& row : boosterCardDataArray)
        if (row.boosterCardType == type) return &row;
    return nullptr;
}

std::shared_ptr<BoosterCardDataContainer> BoosterCardDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<BoosterCardDataContainer>();
    detail::ReadRows(j, "boosterCardDataArray", c->boosterCardDataArray, [](const nlohmann::ordered_json& r) {
        BoosterCardData row;
        detail::ReadEnum(r, "boosterCardType", row.boosterCardType);
        detail::Read(r, "percentage", row.percentage);
        detail::Read(r, "cardSprite", row.cardSprite);
        detail::Read(r, "cardSpriteWithToken", row.cardSpriteWithToken);
        detail::Read(r, "cardTitle", row.cardTitle);
        detail::Read(r, "cardDescription", row.cardDescription);
        detail::Read(r, "cardType", row.cardType);
        detail::Read(r, "rewardedCard", row.rewardedCard);
        return row;
    });
    return c;
}

const InGameOfferCardData* InGameOfferCardDataContainer::GetInGameOfferCardDataByType(
    FightSystem::InGameOfferCardType type) const {
    for (const auto& row : inGameOfferCardData)
        if (row.inGameOfferCardType == type) return &row;
    return nullptr;
}

std::shared_ptr<InGameOfferCardDataContainer> InGameOfferCardDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<InGameOfferCardDataContainer>();
    detail::ReadRows(j, "inGameOfferCardData", c->inGameOfferCardData, [](const nlohmann::ordered_json& r) {
        InGameOfferCardData row;
        detail::ReadEnum(r, "inGameOfferCardType", row.inGameOfferCardType);
        detail::ReadEnum(r, "purchaseType", row.purchaseType);
        // percentage and purchaseValue are int fields, so 12 and 12.0 both read as 12 while 12.5
        // throws; addValue is a float and takes fractions.
        detail::Read(r, "percentage", row.percentage);
        detail::Read(r, "cardSprite", row.cardSprite);
        detail::Read(r, "purchaseValue", row.purchaseValue);
        detail::Read(r, "addValue", row.addValue);
        detail::Read(r, "description", row.description);
        detail::Read(r, "infoDescription", row.infoDescription);
        return row;
    });
    return c;
}
