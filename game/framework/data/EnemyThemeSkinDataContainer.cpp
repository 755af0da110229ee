/*
 * Maps each enemy character type to its per-theme skin names. After FromJson has loaded the rows,
 * Initialize must index them, since GetEnemyThemeSkinData searches only the map and throws for a
 * type it lacks. The returned row then gives the name for a theme index.
 */
#include "game/framework/data/EnemyThemeSkinDataContainer.h"

#include "base/Errors.h"
#include "game/framework/data/JsonRead.h"

std::string EnemyThemeSkinData::GetThemeSkinName(int themeIndex) const {
    if (themeSkinTypeNames.empty()) return {};
    // With 3 names, index 1 gives the second, while 3 and -1 both give the first. The empty-list
    // test above is what makes front() valid below.
    if (themeIndex >= 0 && static_cast<std::size_t>(themeIndex) < themeSkinTypeNames.size())
        return themeSkinTypeNames[static_cast<std::size_t>(themeIndex)];
    return themeSkinTypeNames.front();
}

void EnemyThemeSkinDataContainer::Initialize() {
    std::map<FightSystem::CharacterType, EnemyThemeSkinData> map;
    for (const auto& row : enemyThemeSkinData) {
        if (!map.emplace(row.characterType, row).second)
            throw base::ArgumentException("An item with the same key has already been added. Key: " +
                                          std::string(base::EnumName(row.characterType)));
    }
    // The member is replaced only after all rows went in, so a throw on a repeated type leaves the
    // previous map as it was.
    _enemyThemeSkinData = std::move(map);
}

const EnemyThemeSkinData& EnemyThemeSkinDataContainer::GetEnemyThemeSkinData(FightSystem::CharacterType characterType) const {
    auto it = _enemyThemeSkinData.find(characterType);
    if (it == _enemyThemeSkinData.end())
        throw base::KeyNotFoundException("The given key '" + std::string(base::EnumName(characterType)) +
                                         "' was not present in the dictionary.");
    return it->second;
}

std::shared_ptr<EnemyThemeSkinDataContainer> EnemyThemeSkinDataContainer::FromJson(const nlohmann::ordered_json& j) {
    auto c = std::make_shared<EnemyThemeSkinDataContainer>();
    detail::ReadRows(j, "enemyThemeSkinData", c->enemyThemeSkinData, [](const nlohmann::ordered_json& r) {
        EnemyThemeSkinData row;
        detail::ReadEnum(r, "characterType", row.characterType);
        detail::Read(r, "themeSkinTypeNames", row.themeSkinTypeNames);
        return row;
    });
    return c;
}
