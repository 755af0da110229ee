#include "game/ui/mainmenu/MainMenuContent.h"

#include "base/Errors.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/data/JsonRead.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

namespace {

using Json = nlohmann::ordered_json;

void ReadOffer(const Json& doc, const char* name, MainMenuContent::Offer& out) {
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return;
    if (!it->is_object()) throw base::FormatException(std::string(name) + " is not an object");
    ::detail::Read(*it, "products", out.products);
    ::detail::Read(*it, "countdownKey", out.countdownKey);
    ::detail::ReadCount(*it, "countdownMinutes", out.countdownMinutes, 100000);
}

}  // namespace

MainMenuContent MainMenuContent::FromJson(const Json& doc) {
    if (!doc.is_object()) throw base::FormatException("the document is not an object");
    MainMenuContent c;
    if (auto it = doc.find("rateUs"); it != doc.end() && it->is_object()) {
        ::detail::Read(*it, "storeId", c.storeId);
        ::detail::ReadCount(*it, "stars", c.rateStars, 10);
        ::detail::Read(*it, "defaultRate", c.defaultRate);
    }
    ReadOffer(doc, "dragonOffer", c.dragonOffer);
    ReadOffer(doc, "ghostOffer", c.ghostOffer);
    ReadOffer(doc, "skipItOffer", c.skipItOffer);
    ::detail::Read(doc, "settingsLinkUrl", c.settingsLinkUrl);
    return c;
}

MainMenuContent ShippedMainMenuContent(const std::filesystem::path& contentDir) {
    return ::detail::ReadContentFile(contentDir / "main_menu.json",
                                     [](const Json& doc) { return MainMenuContent::FromJson(doc); });
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
