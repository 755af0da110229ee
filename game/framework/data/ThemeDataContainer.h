#pragma once
// Map themes in play order. Won levels move the player through them; after the
// last theme the cycle starts again with every theme lasting 3 wins, and the
// completed cycle pays gems. Counters live in the preferences and are read at
// call time.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

struct ThemeData {
    Game::Scripts::QuarryRaiders::FightSystem::Theme theme{};
    std::string themeName;
    int themeIndex = 0;
    std::string themePanelSprite;
    int rewardGem1 = 100;
    int rewardGem2 = 50;
    int themeChangeLevel = 5;

    int GetThemeChangeLevel() const;
    int GetRewardGem1() const;
    int GetRewardGem2() const;

    static ThemeData FromJson(const nlohmann::ordered_json& row);
};

class ThemeDataContainer {
public:
    std::vector<ThemeData> themes;

    // The returned references point into `themes`. Every lookup below needs at
    // least one theme: an empty table is an authoring error, logged once, and
    // answered with a built-in default theme.
    const ThemeData& GetActiveTheme() const;
    int GetThemeIndex() const;
    const ThemeData& GetThemeWithIndex(int index) const;
    const ThemeData& GetTheme(Game::Scripts::QuarryRaiders::FightSystem::Theme theme) const;
    const ThemeData* GetUnlockedCheckTheme() const;
    float GetThemeProgressFloat() const;
    std::string GetThemeProgressText() const;
    void ThemeLevelAdd();

    int GetThemeStart(std::size_t position) const;
    int GetCycleLength() const;

    static std::shared_ptr<ThemeDataContainer> FromJson(const nlohmann::ordered_json& doc);

private:
    const ThemeData& Fallback() const;
    mutable bool _reportedEmpty = false;
    // Position of the active theme, or themes.size() when the counter is beyond the cycle.
    std::size_t ActivePosition() const;
};
