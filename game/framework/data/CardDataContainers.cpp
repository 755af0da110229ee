#include "game/framework/data/BoosterCardDataContainer.h"
#include "game/framework/data/InGameOfferCardDataContainer.h"
#include "game/framework/data/JsonRead.h"

const BoosterCardData* BoosterCardDataContainer::GetBoosterCardDataByType(FightSystem::BoosterCardType type) const {
    for (const auto& row : boosterCardDataArray)
        if (row.boosterCardType == type) return &row;
    return nullptr;
}

std::shared_ptr<BoosterCardDataContainer> BoosterCardDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<BoosterCardDataContainer>();
    content::ReadRows(j, "boosterCardDataArray", c->boosterCardDataArray, [](const nlohmann::ordered_json& r) {
        BoosterCardData row;
        content::ReadEnum(r, "boosterCardType", row.boosterCardType);
        content::Read(r, "percentage", row.percentage);
        content::Read(r, "cardSprite", row.cardSprite);
        content::Read(r, "cardSpriteWithToken", row.cardSpriteWithToken);
        content::Read(r, "cardTitle", row.cardTitle);
        content::Read(r, "cardDescription", row.cardDescription);
        content::Read(r, "cardType", row.cardType);
        content::Read(r, "rewardedCard", row.rewardedCard);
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
    content::ReadRows(j, "inGameOfferCardData", c->inGameOfferCardData, [](const nlohmann::ordered_json& r) {
        InGameOfferCardData row;
        content::ReadEnum(r, "inGameOfferCardType", row.inGameOfferCardType);
        content::ReadEnum(r, "purchaseType", row.purchaseType);
        content::Read(r, "percentage", row.percentage);
        content::Read(r, "cardSprite", row.cardSprite);
        content::Read(r, "purchaseValue", row.purchaseValue);
        content::Read(r, "addValue", row.addValue);
        content::Read(r, "description", row.description);
        content::Read(r, "infoDescription", row.infoDescription);
        return row;
    });
    return c;
}
