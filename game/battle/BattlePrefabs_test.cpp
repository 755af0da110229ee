/*
 * Checks the battle templates and the lane against the shipped content. One test builds the lane
 * and reads the blue booster record that came from the content folder. The other instantiates
 * fighters, tries skin names on their skeletons, then swaps the card container and shows that only
 * fighters made afterwards follow the new cards.
 */
#include "game/battle/BattlePrefabs.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/CharacterCardDataContainer.h"

namespace FS = Game::Scripts::QuarryRaiders::FightSystem;

TEST(BattleContentTest, ShippedLaneStartsTheCardsAtTheirFullRecharge) {
    engine::Engine engine;
    auto field = FS::BuildBattlefield(nullptr, FS::ShippedLaneLayout(detail::DefaultContentDir()));
    EXPECT_FLOAT_EQ(field.teamBoosterManager->blueTeamBoosterData.spawnSpeedMultiplier, 0);
    EXPECT_FLOAT_EQ(field.teamBoosterManager->blueTeamBoosterData.damageMultiplier, 1);
    // A missing booster file does not stop the build but logs under this tag, so the check proves
    // the file was found.
    EXPECT_FALSE(engine.Logs().Contains(base::LogLevel::Error, "[Battlefield]"));
}

// A fighter made from the template knows every skin the loaded content names,
// and only those: a name no content lists still warns.
TEST(BattleContentTest, FightersKnowTheSkinsTheLoadedContentNames) {
    FS::fixtures::BattleTestWorld w;
    detail::LoadInto(*w.data, detail::DefaultContentDir());
    auto skeletonOf = [](engine::GameObject* fighter) {
        return fighter->transform().Find("Skeleton")->gameObject()->GetComponent<engine::SkeletonAnimation>();
    };
    auto* red = skeletonOf(engine::Instantiate(FS::BattlePrefab(GameObjectPoolID::RedMelee)));
    for (const char* skin : {"goblin_believers", "brute_blight", "footman", "footman_1", "wizard_3", "default"})
        EXPECT_TRUE(red->SetSkin(skin)) << skin;
    // Has to come before the misspelled name below, which logs this very warning.
    EXPECT_FALSE(w.engine.Logs().Contains(base::LogLevel::Warning, "Skin not found"));
    EXPECT_FALSE(red->SetSkin("goblin_believer"));
    EXPECT_TRUE(w.engine.Logs().Contains(base::LogLevel::Warning, "[SkeletonAnimation] Skin not found: goblin_believer"));

    // Other content: the fighters made from then on know its skins instead.
    auto cards = std::make_shared<CharacterCardDataContainer>();
    CharacterCardData card;
    card.characterType = FS::CharacterType::BlueMelee;
    card.characterSkinName = "knight";
    cards->characterCardData.push_back(card);
    cards->Initialize();
    // Only the cards are replaced, so the next fighter's skeleton is rebuilt with knight in place
    // of the shipped card skins.
    w.data->characterCardDataContainer = cards;
    auto* blue = skeletonOf(engine::Instantiate(FS::BattlePrefab(GameObjectPoolID::BlueMelee)));
    EXPECT_TRUE(blue->SetSkin("knight"));
    // A skin that came from the replaced cards is gone, though the first fighter accepted it.
    EXPECT_FALSE(blue->SetSkin("footman_1"));
    EXPECT_TRUE(blue->SetSkin("goblin_believers")) << "the enemy skins are still the shipped ones";
}
