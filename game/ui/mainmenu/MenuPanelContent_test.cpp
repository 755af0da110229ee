/*
 * Checks the shipped menu table and the parser's refusals. The shipped table is loaded from the
 * default content directory and compared with the character tables it depends on, so a hero added
 * to one table but not to the others fails here. The malformed documents are written inline and go
 * straight to FromJson.
 */
#include "game/ui/mainmenu/MenuPanelContent.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/ui/mainmenu/MainMenuDeckPanel.h"

namespace {

namespace MM = Game::Scripts::QuarryRaiders::UI::MainMenu;
using Json = nlohmann::ordered_json;

TEST(MenuPanelContentTest, TheShippedTableFillsEveryGroupAndTheBigButtonsMatchTheirValues) {
    const auto c = MM::ShippedMenuPanelContent(::detail::DefaultContentDir());
    EXPECT_EQ(c.dailyClaimMinutes, 24 * 60);
    ASSERT_GE(c.statsGroups.size(), 2u);
    for (const auto& group : c.statsGroups) {
        // An empty line would count as complete with nothing bought, so the shipped groups must
        // fill each line.
        for (const auto& line : group.lines) EXPECT_FALSE(line.empty());
        EXPECT_FALSE(group.big.type.empty());
    }
    // The lookup with at() throws if the default index lies outside the list.
    EXPECT_EQ(c.heroButtons.at(static_cast<std::size_t>(c.heroDefaultButton)),
              Game::Scripts::QuarryRaiders::FightSystem::CharacterType::BlueMelee);
}

// A hero without its card row could never be bought (the panel shows it locked).
TEST(MenuPanelContentTest, EveryShippedHeroButtonHasItsCardInformationAndUpgradeRows) {
    const auto dir = ::detail::DefaultContentDir();
    std::shared_ptr<CharacterCardDataContainer> cards;
    std::shared_ptr<CharacterInformationDataContainer> information;
    std::shared_ptr<CharacterUpgradeDataContainer> upgrades;
    ::detail::LoadTable(cards, dir, "character_cards.json");
    ::detail::LoadTable(information, dir, "characters.json");
    ::detail::LoadTable(upgrades, dir, "character_upgrades.json");
    cards->Initialize();
    information->Initialize();
    // The loop's range refers to a member of a temporary, which keeps the whole content object
    // alive until the loop ends.
    for (auto type : MM::ShippedMenuPanelContent(dir).heroButtons) {
        const std::string name(base::EnumName(type));
        EXPECT_NE(cards->GetCharacterCardData(type), nullptr) << name;
        EXPECT_NE(information->Find(type), nullptr) << name;
        EXPECT_NE(MM::FindUpgradeRow(upgrades.get(), type), nullptr) << name;
    }
}

TEST(MenuPanelContentTest, MalformedTablesAreRefused) {
    // One broken rule per document: an array as root, 0 minutes, no heroes, index 1 into a single
    // hero, an unknown character name, two lines instead of three, a type without its value, and a
    // fractional price.
    const char* bad[] = {
        R"([])",
        R"({"daily": {"targetTimeInMinutes": 0}})",
        R"({"heroes": {"fighterButtons": []}})",
        R"({"heroes": {"fighterButtons": ["Miner1"], "defaultButton": 1}})",
        R"({"heroes": {"fighterButtons": ["Nobody"]}})",
        R"({"statsGroups": [{"lines": [[], []]}]})",
        R"({"statsGroups": [{"lines": [[], [], []], "big": {"type": ["Damage"], "addValue": []}}]})",
        R"({"statsGroups": [{"lines": [[{"type": "Damage", "purchaseValue": 2.5}], [], []]}]})",
    };
    for (const char* doc : bad) EXPECT_THROW(MM::MenuPanelContent::FromJson(Json::parse(doc)), base::FormatException) << doc;
    // The empty document is valid and yields the struct's defaults.
    EXPECT_NO_THROW(MM::MenuPanelContent::FromJson(Json::object())) << "every section may be left out";
}

}  // namespace
