#pragma once
// The level's purchase panels as the level scene is built with them: the two
// booster panels, the in-level shop and the skip-ticket offer, wired to the
// controller that opens the last two. The shop's product buttons come from the authored
// shop layout (content/shop.json).
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "game/liveops/IAPObjectType.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace MainMenu {
class ShopPanel;
}
class BoosterBuyPanel;
class BoosterBuyPanelWithRewarded;
class InGameOfferPanelController;
class SpecialOffer3SkipItInGame;

struct ShopLayout {
    struct Product {
        ::IAPObjectType type = ::IAPObjectType::None;
        bool noAds = false;  // the button goes once no-ads is owned
    };
    std::vector<Product> shopProducts;        // the shop's buttons, top to bottom
    std::vector<Product> skipTicketProducts;  // the in-level skip-ticket offer's buttons
    int dailyGiftMinutes = 1440;              // between two free gifts of the shop

    // Throws base::FormatException on an unknown product kind.
    static ShopLayout FromJson(const nlohmann::ordered_json& doc);
};

// content/shop.json of `contentDir`.
ShopLayout ShippedShopLayout(const std::filesystem::path& contentDir);

// The shop under `parent`, hidden; `mainMenu` marks the main menu's copy.
MainMenu::ShopPanel* BuildShopPanel(engine::Transform* parent, const ShopLayout& layout, bool mainMenu);

struct InGameOffers {
    InGameOfferPanelController* controller = nullptr;
    BoosterBuyPanel* boosterBuyPanel = nullptr;
    BoosterBuyPanelWithRewarded* boosterBuyPanelWithRewarded = nullptr;
    MainMenu::ShopPanel* shop = nullptr;
    SpecialOffer3SkipItInGame* skipTicketOffer = nullptr;
};

// The panels under `parent`, hidden and wired to each other and to `controller`
// (the level panels' one); nothing is started.
InGameOffers BuildInGameOffers(engine::Transform* parent, const ShopLayout& layout,
                               InGameOfferPanelController& controller);

}  // namespace Game::Scripts::QuarryRaiders::UI
