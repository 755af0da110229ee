// A blue and a red fighter from their pools meet on the lane, fight on their
// attack beats, and the loser goes back to its pool.
#include <gtest/gtest.h>

#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/CharacterAnimationController.h"
#include "game/battle/CharacterStateManager.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/PrefKeys.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem::fixtures;
using FS::CharacterStates;

namespace {

bool Contains(const std::vector<FS::CharacterBase*>& list, const FS::CharacterBase* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

int CountDeaths(const BattleTestWorld& w, const FS::CharacterBase* c) {
    int n = 0;
    for (const auto& e : w.Events(EventTypes::CharacterDie))
        if (ArgsAs<CharacterBaseArgs>(e.args).Value == c) ++n;
    return n;
}

}  // namespace

TEST(CharacterFightTest, BlueAndRedMeetFightAndTheLoserReturnsToItsPool) {
    BattleTestWorld w;
    auto& rows = w.data->characterInformationDataContainer->characters;
    rows.at(static_cast<int>(CharacterType::BlueMelee)).attackDamage = 70;

    auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
    auto* red = w.manager().EnemyCharacterSpawn(CharacterType::RedMelee);
    ASSERT_NE(blue, nullptr);
    ASSERT_NE(red, nullptr);

    // Blue joins at once; red only when it crosses the join trigger.
    EXPECT_TRUE(Contains(w.manager().activePlayerCharacters, blue));
    EXPECT_TRUE(Contains(w.manager().spawnedEnemyCharacters, red));
    EXPECT_FALSE(Contains(w.manager().activeEnemyCharacters, red));
    ASSERT_TRUE(w.StepUntil([&] { return Contains(w.manager().activeEnemyCharacters, red); }, 5));
    EXPECT_FALSE(Contains(w.manager().spawnedEnemyCharacters, red));
    EXPECT_EQ(red->gameObject()->layer, FS::kRedTeamLayer);

    // Both walk until they are in range, then attack.
    EXPECT_EQ(blue->activeState, CharacterStates::GoToTarget);
    ASSERT_TRUE(w.StepUntil([&] { return blue->activeState == CharacterStates::Attack; }, 10));
    EXPECT_EQ(blue->Target.Get(), red);
    float attackStart = engine::Time::time();
    auto* blueSkeleton = blue->characterAnimationController->skeletonGraphic;
    blueSkeleton->played.clear();

    // First blow: 0.05 s after entering the state, then the row's 0.25 s animation delay.
    // Red hit points carry the default red multiplier of 1.2.
    EXPECT_NEAR(red->health->maxHealth, 120, 1e-3);
    ASSERT_TRUE(w.StepUntil([&] { return red->health->currentHealth < red->health->maxHealth; }, 2));
    float firstHit = engine::Time::time() - attackStart;
    EXPECT_NEAR(firstHit, 0.30f, 0.04f);
    ASSERT_FALSE(blueSkeleton->played.empty());
    EXPECT_EQ(blueSkeleton->played.front().name, "attack");
    EXPECT_NEAR(red->health->currentHealth, 50, 1e-3);

    // Second blow a full cycle later (attackSpeed + delay) kills it.
    ASSERT_TRUE(w.StepUntil([&] { return red->die; }, 2));
    EXPECT_NEAR(engine::Time::time() - attackStart - firstHit, 0.75f, 0.04f);
    EXPECT_EQ(CountDeaths(w, red), 1);
    EXPECT_FALSE(red->gameObject()->activeSelf());
    EXPECT_EQ(red->activeState, CharacterStates::Die);

    // The next 0.2 s check takes it back to its pool.
    ASSERT_TRUE(w.StepUntil([&] { return red->gameObjectPoolElement->IsInPool; }, 0.5f));
    EXPECT_FALSE(Contains(w.manager().activeEnemyCharacters, red));
    EXPECT_EQ(red->activeState, CharacterStates::Idle);
    EXPECT_FALSE(red->active);

    // The winner walks on towards its walk-off point.
    ASSERT_TRUE(w.StepUntil([&] { return blue->activeState == CharacterStates::GoToTarget; }, 1));
    EXPECT_TRUE(blue->health->Alive());
}

// A melee blow reads the attacker's upgrade level once for its damage and its
// critical chance: both must still follow the level.
TEST(CharacterFightTest, AMeleeBlowFollowsTheUpgradeLevelInDamageAndCriticalChance) {
    struct Case {
        int level;
        float baseCritical;
        float factor;  // 2 for a critical blow
    };
    for (auto c : {Case{0, -1000.0f, 1.0f}, Case{3, -1000.0f, 1.0f}, Case{400, 0.0f, 2.0f}}) {
        BattleTestWorld w;
        auto& rows = w.data->characterInformationDataContainer->characters;
        rows.at(static_cast<int>(CharacterType::BlueMelee)).baseCriticalPercent = c.baseCritical;
        rows.at(static_cast<int>(CharacterType::RedMelee)).maxHealth = 1e6f;
        engine::PlayerPrefs::SetInt(PrefKeys::UpgradeLevel(CharacterType::BlueMelee), c.level);
        auto* blue = w.manager().PlayerCharacterSpawn(CharacterType::BlueMelee);
        auto* red = w.manager().EnemyCharacterSpawn(CharacterType::RedMelee);
        ASSERT_TRUE(w.StepUntil([&] { return red->health->currentHealth < red->health->maxHealth; }, 15)) << c.level;
        float expected = c.factor * (10.0f + static_cast<float>(c.level));  // row damage 10, one per level
        EXPECT_FLOAT_EQ(blue->GetCharacterDamage(), 10.0f + static_cast<float>(c.level)) << c.level;
        EXPECT_FLOAT_EQ(red->health->maxHealth - red->health->currentHealth, expected) << c.level;
    }
}
