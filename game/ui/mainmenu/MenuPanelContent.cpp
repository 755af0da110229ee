/*
 * Turns the menu panels' JSON document into MenuPanelContent and refuses it when a rule is broken.
 * FromJson starts from the struct's defaults, reads the daily, heroes and statsGroups sections
 * over them, and hands each stats group to ReadGroup. A section left out keeps its defaults. The
 * panel builders rely on these checks, for example when they index the default hero button.
 */
#include "game/ui/mainmenu/MenuPanelContent.h"

#include <string>

#include "base/Errors.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/data/JsonRead.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

namespace {

using Json = nlohmann::ordered_json;

const Json& Object(const Json& doc, const char* name) {
    // Static because the function returns a reference, which must outlive the call. An absent or
    // null section reads as this empty object, so its fields keep their defaults.
    static const Json kEmpty = Json::object();
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return kEmpty;
    if (!it->is_object()) throw base::FormatException(std::string(name) + " is not an object");
    return *it;
}

StatsGroupContent ReadGroup(const Json& row) {
    if (!row.is_object()) throw base::FormatException("a stats group is not an object");
    StatsGroupContent group;
    auto lines = row.find("lines");
    if (lines != row.end()) {
        // Leaving "lines" out gives three empty lines, but a null there is refused, unlike a null
        // section.
        if (!lines->is_array() || lines->size() != 3) throw base::FormatException("a stats group has exactly three lines");
        for (std::size_t l = 0; l < 3; ++l) {
            const Json& line = (*lines)[l];
            if (!line.is_array() || line.size() > MenuPanelContent::kMaxButtonsPerLine)
                throw base::FormatException("a stats line is an array of at most 16 buttons");
            for (const auto& b : line) {
                StatsButtonContent button;
                ::detail::ReadEnum(b, "type", button.type);
                ::detail::Read(b, "addValue", button.addValue);
                ::detail::Read(b, "purchaseValue", button.purchaseValue);
                group.lines[l].push_back(button);
            }
        }
    }
    const Json& big = Object(row, "big");
    ::detail::Read(big, "type", group.big.type);
    ::detail::Read(big, "addValue", group.big.addValue);
    ::detail::Read(big, "purchaseValue", group.big.purchaseValue);
    // The two lists are paired by index when the bonus is paid out, so one type with no value is
    // refused here.
    if (group.big.type.size() != group.big.addValue.size())
        throw base::FormatException("a big stats button has one add value per type");
    return group;
}

}  // namespace

MenuPanelContent MenuPanelContent::FromJson(const Json& doc) {
    if (!doc.is_object()) throw base::FormatException("the document is not an object");
    MenuPanelContent c;
    try {
        ::detail::Read(Object(doc, "daily"), "targetTimeInMinutes", c.dailyClaimMinutes);
        // Thrown inside the try block like the other range checks; the handler below is for errors
        // raised by the JSON library.
        if (c.dailyClaimMinutes < 1) throw base::FormatException("daily.targetTimeInMinutes must be at least 1");
        const Json& heroes = Object(doc, "heroes");
        ::detail::Read(heroes, "fighterButtons", c.heroButtons);
        ::detail::Read(heroes, "defaultButton", c.heroDefaultButton);
        const Json& towersTab = Object(heroes, "towersTab");
        ::detail::Read(towersTab, "lockTab", c.towersTabLocked);
        ::detail::ReadEnum(towersTab, "onBoardingType", c.towersTabOnBoarding);
        ::detail::Read(towersTab, "forceOpenKey", c.towersTabForceOpenKey);
        if (c.heroButtons.empty() || c.heroButtons.size() > kMaxButtonsPerLine)
            throw base::FormatException("heroes.fighterButtons holds 1 to 16 characters");
        // Relies on the check above having refused an empty list. With one button, index 0 is the
        // sole valid default and 1 is refused.
        if (c.heroDefaultButton < 0 || c.heroDefaultButton >= static_cast<int>(c.heroButtons.size()))
            throw base::FormatException("heroes.defaultButton must name one of the buttons");
        // Null counts as left out, the same as for the object sections.
        if (auto it = doc.find("statsGroups"); it != doc.end() && !it->is_null()) {
            if (!it->is_array() || it->size() > kMaxGroups) throw base::FormatException("statsGroups is an array of at most 64 groups");
            for (const auto& row : *it) c.statsGroups.push_back(ReadGroup(row));
        }
    } catch (const nlohmann::json::exception& e) {
        // Gives callers one exception type for a malformed document, whether a rule here or the
        // JSON library found the problem.
        throw base::FormatException(e.what());
    }
    return c;
}

MenuPanelContent ShippedMenuPanelContent(const std::filesystem::path& contentDir) {
    return ::detail::ReadContentFile(contentDir / "menu_panels.json", MenuPanelContent::FromJson);
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
