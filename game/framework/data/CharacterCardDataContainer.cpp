/*
 * Turns the authored card rows into a map by character type and answers lookups from it. FromJson
 * fills only the row vector, so Initialize must run before GetCharacterCardData can find anything.
 * The unlock level is not part of the card row: it is looked up in the onboarding table through
 * the global MainManager.
 */
#include "game/framework/data/CharacterCardDataContainer.h"

#include "base/Format.h"
#include "base/Log.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/data/JsonRead.h"
#include "game/framework/data/OnBoardingDataContainer.h"

// MainManager::Instance, its data manager and the onboarding container must all be set before this
// call. A card whose onboarding type has no row gives 0.
int CharacterCardData::GetUnlockLevel() const {
    const auto* row = MainManager::Instance->dataManager->onBoardingDataContainer->GetOnBoardingData(onBoardingType);
    return row ? row->targetLevel : 0;
}

void CharacterCardDataContainer::Initialize() {
    for (const auto& row : characterCardData) {
        // emplace leaves an existing entry untouched and reports false, so of two rows priced 100
        // and 150 for one type, in that order, the map keeps 100.
        if (!characterCards.emplace(row.characterType, row).second)
            base::LogWarning(base::Format("CharacterCardData for {0} already exists. Skipping duplicate.",
                                          base::EnumName(row.characterType)));
    }
}

const CharacterCardData* CharacterCardDataContainer::GetCharacterCardData(FightSystem::CharacterType type) const {
    auto it = characterCards.find(type);
    if (it != characterCards.end()) return &it->second;
    base::LogError(base::Format("CharacterCardData for {0} not found.", base::EnumName(type)));
    return nullptr;
}

std::shared_ptr<CharacterCardDataContainer> CharacterCardDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<CharacterCardDataContainer>();
    detail::ReadRows(j, "characterCardData", c->characterCardData, [](const nlohmann::ordered_json& r) {
        CharacterCardData row;
        detail::ReadEnum(r, "onBoardingType", row.onBoardingType);
        detail::ReadEnum(r, "characterType", row.characterType);
        detail::Read(r, "characterName", row.characterName);
        detail::Read(r, "chartBasePurchasePrice", row.chartBasePurchasePrice);
        detail::Read(r, "cardReChargeTime", row.cardReChargeTime);
        detail::Read(r, "characterSkinName", row.characterSkinName);
        detail::Read(r, "characterSkins", row.characterSkins);
        return row;
    });
    return c;
}
