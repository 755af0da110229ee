#pragma once
// The shop as either scene builds it: its product buttons and free gift come
// from the authored shop layout (content/shop.json). The level places it with
// its purchase panels (game/ui/InGameOffers.h); the main menu places its own
// copy with BuildShopPanel(parent, layout, true), behind the navigation bar,
// which implements MainMenu::IMmNavBar so the shop's close leads home.
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "game/liveops/IAPObjectType.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace MainMenu {
class ShopPanel;
}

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

// One purchase button per product under `parent`, each with its price text.
void AddProductButtons(engine::Transform* parent, const std::vector<ShopLayout::Product>& products);

// The shop under `parent`, hidden, with `layout.shopProducts` and the free
// gift; `mainMenu` marks the main menu's copy (its close goes home through the
// navigation bar instead of back to the paused level).
MainMenu::ShopPanel* BuildShopPanel(engine::Transform* parent, const ShopLayout& layout, bool mainMenu);

}  // namespace Game::Scripts::QuarryRaiders::UI
