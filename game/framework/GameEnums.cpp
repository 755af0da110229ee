// Every name table is checked here once, so a drifted table breaks the build even
// before any code names a value of it.
#include "game/framework/GameEnums.h"

namespace {
using namespace Game::Scripts::QuarryRaiders::FightSystem;

// The check gets the type alone, so it needs no code that uses the enumeration. A false result
// stops the build at that type's own line, which tells which table to look at.
static_assert(base::EnumTableMatches<AdType>());
static_assert(base::EnumTableMatches<AdjustKey>());
static_assert(base::EnumTableMatches<AnalyticsParameters>());
static_assert(base::EnumTableMatches<BoosterCardType>());
static_assert(base::EnumTableMatches<BoosterType>());
static_assert(base::EnumTableMatches<CharacterStates>());
static_assert(base::EnumTableMatches<CharacterType>());
static_assert(base::EnumTableMatches<FirebaseEventType>());
static_assert(base::EnumTableMatches<GameFlow>());
static_assert(base::EnumTableMatches<GameState>());
static_assert(base::EnumTableMatches<InGameOfferCardType>());
static_assert(base::EnumTableMatches<InGameOfferPanelType>());
// Short tables are checked like long ones: with two values, swapping or forgetting one string is
// as easy to miss by eye.
static_assert(base::EnumTableMatches<MainMenuUnlockObjectType>());
static_assert(base::EnumTableMatches<MultiDamageType>());
static_assert(base::EnumTableMatches<OnBoardingType>());
static_assert(base::EnumTableMatches<PanelType>());
static_assert(base::EnumTableMatches<PetType>());
static_assert(base::EnumTableMatches<PlusButtonType>());
static_assert(base::EnumTableMatches<PurchaseType>());
static_assert(base::EnumTableMatches<RcKey>());
static_assert(base::EnumTableMatches<RewardItemType>());
static_assert(base::EnumTableMatches<SkillType>());
static_assert(base::EnumTableMatches<SlotState>());
static_assert(base::EnumTableMatches<SpriteType>());
static_assert(base::EnumTableMatches<StatsStatus>());
static_assert(base::EnumTableMatches<StatsType>());
static_assert(base::EnumTableMatches<TabPanels>());
static_assert(base::EnumTableMatches<Teams>());
static_assert(base::EnumTableMatches<Theme>());
// The list keeps the header's order from AdType to WaveType, one line for each enumeration, so the
// two can be compared side by side. A new enumeration is not picked up by itself: until a line is
// added here, its table has no check in this list.
static_assert(base::EnumTableMatches<WaveType>());
}  // namespace
