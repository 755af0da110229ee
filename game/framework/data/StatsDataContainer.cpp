/*
 * Loads stat rows and keeps each stat's bonus in the preferences rather than in the row. Rows of
 * the same stat type therefore share one total, and reloading the table does not reset it.
 */
#include "game/framework/data/StatsDataContainer.h"

#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/JsonRead.h"

void StatsData::AddValue(float value) const {
    const std::string key = PrefKeys::Stats(statsType);
    // Adds to the stored total, starting from 0: adding 0.5 twice makes GetValue give 1. A
    // negative value lowers it.
    engine::PlayerPrefs::SetFloat(key, engine::PlayerPrefs::GetFloat(key, 0.0f) + value);
}

float StatsData::GetValue() const { return engine::PlayerPrefs::GetFloat(PrefKeys::Stats(statsType), 0.0f); }

const StatsData* StatsDataContainer::GetStatsData(FightSystem::StatsType type) const {
    for (const auto& row : statsData)
        if (row.statsType == type) return &row;
    return nullptr;
}

std::shared_ptr<StatsDataContainer> StatsDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<StatsDataContainer>();
    detail::ReadRows(j, "statsData", c->statsData, [](const nlohmann::ordered_json& r) {
        StatsData row;
        detail::ReadEnum(r, "statsType", row.statsType);
        detail::Read(r, "activeSprite", row.activeSprite);
        detail::Read(r, "inactiveSprite", row.inactiveSprite);
        return row;
    });
    return c;
}
