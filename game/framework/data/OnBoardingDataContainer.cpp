/*
 * Loads onboarding rows and finds one by type with a linear scan, so the first of two rows with
 * the same type wins.
 */
#include "game/framework/data/OnBoardingDataContainer.h"

#include "game/framework/data/JsonRead.h"

const OnBoardingData* OnBoardingDataContainer::GetOnBoardingData(FightSystem::OnBoardingType type) const {
    // The loop takes references so that the returned pointer is into the stored vector, not into a
    // copy.
    for (const auto& row : onBoardingData)
        if (row.onBoardingType == type) return &row;
    return nullptr;
}

std::shared_ptr<OnBoardingDataContainer> OnBoardingDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<OnBoardingDataContainer>();
    detail::ReadRows(j, "onBoardingData", c->onBoardingData, [](const nlohmann::ordered_json& r) {
        OnBoardingData row;
        detail::Read(r, "targetLevel", row.targetLevel);
        detail::ReadEnum(r, "onBoardingType", row.onBoardingType);
        return row;
    });
    return c;
}
