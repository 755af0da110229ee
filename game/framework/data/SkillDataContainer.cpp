/*
 * Loads skill rows from JSON and finds them by type with a linear scan, the first match winning.
 */
#include "game/framework/data/SkillDataContainer.h"

#include "base/Log.h"
#include "game/framework/data/JsonRead.h"

const SkillData* SkillDataContainer::GetSkillData(FightSystem::SkillType skillType) const {
    // The returned pointer is into skillData, so it can dangle once that vector grows or is
    // destroyed.
    for (const auto& row : skillData)
        if (row.skillType == skillType) return &row;
    // Reaching this line means no row matched, so the caller must handle null.
    base::LogError("SkillDataContainer: SkillType not found: " + base::EnumName(skillType));
    return nullptr;
}

std::shared_ptr<SkillDataContainer> SkillDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<SkillDataContainer>();
    detail::ReadRows(j, "skillData", c->skillData, [](const nlohmann::ordered_json& r) {
        SkillData row;
        detail::ReadEnum(r, "skillType", row.skillType);
        detail::Read(r, "damage", row.damage);
        detail::Read(r, "radius", row.radius);
        detail::Read(r, "skillSprite", row.skillSprite);
        detail::Read(r, "skillWaitTime", row.skillWaitTime);
        detail::ReadEnum(r, "multiDamageType", row.multiDamageType);
        return row;
    });
    return c;
}
