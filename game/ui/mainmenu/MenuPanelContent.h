#pragma once
// Authored values of the main menu's selling panels (content/menu_panels.json):
// the stats panel's groups (three lines of small buttons and a big button
// each), the daily reward's claim interval, and the heroes panel's character
// buttons with the one selected when the panel opens.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/GameEnums.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

struct StatsButtonContent {
    FightSystem::StatsType type{};
    int addValue = 2;
    int purchaseValue = 50;
};

struct StatsBigButtonContent {
    std::vector<FightSystem::StatsType> type;
    std::vector<int> addValue;  // one per type
    int purchaseValue = 50;
};

struct StatsGroupContent {
    std::vector<StatsButtonContent> lines[3];
    StatsBigButtonContent big;
};

struct MenuPanelContent {
    static constexpr int kMaxButtonsPerLine = 16;
    static constexpr int kMaxGroups = 64;

    std::vector<StatsGroupContent> statsGroups;
    int dailyClaimMinutes = 1440;
    std::vector<FightSystem::CharacterType> heroButtons{FightSystem::CharacterType::Miner1};
    int heroDefaultButton = 0;  // index into heroButtons
    // The heroes panel's towers tab: lockable until its onboarding row's level
    // unless the force-open preference holds 1.
    bool towersTabLocked = true;
    FightSystem::OnBoardingType towersTabOnBoarding = FightSystem::OnBoardingType::LevelFailAndTowerTutorial;
    std::string towersTabForceOpenKey = "TowerTabUnlock";

    // Throws base::FormatException on a malformed document.
    static MenuPanelContent FromJson(const nlohmann::ordered_json& doc);
};

// content/menu_panels.json of `contentDir`; the failure names the file.
MenuPanelContent ShippedMenuPanelContent(const std::filesystem::path& contentDir);

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
