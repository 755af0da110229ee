#include "game/battle/BattlePrefabs.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/ContentLoader.h"

namespace FS = Game::Scripts::QuarryRaiders::FightSystem;

TEST(BattleContentTest, ShippedLaneStartsTheCardsAtTheirFullRecharge) {
    engine::Engine engine;
    auto field = FS::BuildBattlefield(nullptr, FS::ShippedLaneLayout(detail::DefaultContentDir()));
    EXPECT_FLOAT_EQ(field.teamBoosterManager->blueTeamBoosterData.spawnSpeedMultiplier, 0);
    EXPECT_FLOAT_EQ(field.teamBoosterManager->blueTeamBoosterData.damageMultiplier, 1);
    EXPECT_FALSE(engine.Logs().Contains(base::LogLevel::Error, "[Battlefield]"));
}
