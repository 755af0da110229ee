#pragma once
// Authored values of the main menu's frame (content/main_menu.json): the
// rate-us store id and preselected rating, each offer popup's products and
// countdown and the settings panel's link.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/liveops/IAPObjectType.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

struct MainMenuContent {
    struct Offer {
        std::vector<::IAPObjectType> products;
        std::string countdownKey;  // preference of its countdown's end
        int countdownMinutes = 60;
    };

    std::string storeId = "com.tavro.quarryraiders";
    int defaultRate = 5;
    int rateStars = 5;
    Offer dragonOffer;
    Offer ghostOffer;
    Offer skipItOffer;
    std::string settingsLinkUrl;

    // Throws base::FormatException on a malformed document (nlohmann's errors
    // are named by the file reader).
    static MainMenuContent FromJson(const nlohmann::ordered_json& doc);
};

// content/main_menu.json of `contentDir`; a failure names the file.
MainMenuContent ShippedMainMenuContent(const std::filesystem::path& contentDir);

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
