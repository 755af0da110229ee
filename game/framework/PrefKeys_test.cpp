/*
 * Pins the exact text of the built preference keys, and the conversion between enumerators and
 * their names that those keys rest on. A failure here means saved values would be looked up under
 * a different key.
 */
#include "game/framework/PrefKeys.h"

#include <gtest/gtest.h>

#include "game/framework/EventTypes.h"
#include "game/framework/GameEnums.h"

namespace {

using namespace Game::Scripts::QuarryRaiders::FightSystem;

TEST(PrefKeys, BuiltKeysJoinTheNameWithoutSeparator) {
    struct Case {
        std::string built;
        const char* expected;
    };
    // One row for each key builder, with the expected text written out in full so that it does not
    // depend on the code under test.
    const Case cases[] = {
        {PrefKeys::UpgradeLevel(CharacterType::BlueMelee), "UpgradeLevelBlueMelee"},
        {PrefKeys::UnlockShowed(CharacterType::RedBoss4), "UnlockShowedRedBoss4"},
        {PrefKeys::BoosterAmount(BoosterType::MinerSpeedBooster), "BoosterAmountMinerSpeedBooster"},
        {PrefKeys::Currency(3), "Currency3"},
        {PrefKeys::PetPurchased(PetType::Pet1), "Pet1Purchased"},
        {PrefKeys::PetCrackCount(PetType::Pet1), "Pet1CrackCount"},
        {PrefKeys::PetCrackCompleted(PetType::Pet1), "Pet1CrackCompleted"},
        {PrefKeys::PetLevel(PetType::Pet1), "Pet1Level"},
        {PrefKeys::Stats(StatsType::MinerSpeed), "MinerSpeed"},
        {PrefKeys::StatsSystemGroupPurchase(2), "StatsSystemGroupPurchase2"},
        {PrefKeys::ThemeUnlockRewardClaimed(1), "ThemeUnlockRewardClaimed1"},
        {PrefKeys::TutorialCompleted("ShopTutorial"), "ShopTutorialCompleted"},
        {PrefKeys::DataProduct("NoAds"), "DataNoAds"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(EnumNames, NamesAreTheExactSpellingAndValuesOutsideReadAsNumbers) {
    EXPECT_EQ(base::EnumName(FirebaseEventType::c_Interstital), "c_Interstital");
    EXPECT_EQ(base::EnumName(CharacterType::None), "None");
    // Pins the number as well as the name, so an enumerator inserted earlier that shifts the
    // values shows up here.
    EXPECT_EQ(static_cast<int>(CharacterType::None), 15);
    EXPECT_EQ(base::EnumName(EventTypes::RemoteConfigForceFelch), "RemoteConfigForceFelch");
    EXPECT_EQ(static_cast<int>(EventTypes::UpdateMmIndicator), 50);
    // No team has the value 7, so the name falls back to the decimal number instead of failing.
    EXPECT_EQ(base::EnumName(static_cast<Teams>(7)), "7");
}

TEST(EnumNames, ParsingIsExactAndCaseSensitive) {
    EXPECT_EQ(base::ParseEnum<CharacterType>("RedWarrior2"), CharacterType::RedWarrior2);
    EXPECT_EQ(base::ParseEnum<AnalyticsParameters>("day_level"), AnalyticsParameters::day_level);
    // Differs from a valid name only in case, and gives an empty optional rather than a default
    // enumerator.
    EXPECT_FALSE(base::ParseEnum<CharacterType>("redwarrior2").has_value());
    EXPECT_FALSE(base::ParseEnum<CharacterType>("").has_value());
}

}  // namespace
