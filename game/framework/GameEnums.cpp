// Every name table is checked here once, so a drifted table breaks the build even
// before any code names a value of it.
#include "game/framework/GameEnums.h"

namespace {
using namespace Game::Scripts::QuarryRaiders::FightSystem;

static_assert(EnumTableMatches<AdType>());
static_assert(EnumTableMatches<AdjustKey>());
static_assert(EnumTableMatches<AnalyticsParameters>());
static_assert(EnumTableMatches<BoosterCardType>());
static_assert(EnumTableMatches<BoosterType>());
static_assert(EnumTableMatches<CharacterStates>());
static_assert(EnumTableMatches<CharacterType>());
static_assert(EnumTableMatches<FirebaseEventType>());
static_assert(EnumTableMatches<GameFlow>());
static_assert(EnumTableMatches<GameState>());
static_assert(EnumTableMatches<InGameOfferCardType>());
static_assert(EnumTableMatches<InGameOfferPanelType>());
static_assert(EnumTableMatches<MainMenuUnlockObjectType>());
static_assert(EnumTableMatches<MultiDamageType>());
static_assert(EnumTableMatches<OnBoardingType>());
static_assert(EnumTableMatches<PanelType>());
static_assert(EnumTableMatches<PetType>());
static_assert(EnumTableMatches<PlusButtonType>());
static_assert(EnumTableMatches<PurchaseType>());
static_assert(EnumTableMatches<RcKey>());
static_assert(EnumTableMatches<RewardItemType>());
static_assert(EnumTableMatches<SkillType>());
static_assert(EnumTableMatches<SlotState>());
static_assert(EnumTableMatches<SpriteType>());
static_assert(EnumTableMatches<StatsStatus>());
static_assert(EnumTableMatches<StatsType>());
static_assert(EnumTableMatches<TabPanels>());
static_assert(EnumTableMatches<Teams>());
static_assert(EnumTableMatches<Theme>());
static_assert(EnumTableMatches<WaveType>());
}  // namespace
