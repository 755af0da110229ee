/*
 * Pairs every enumeration with a constexpr overload of EnumNames that lists the spelling of its
 * values. The type of the unnamed argument picks the overload, so the value passed does not
 * matter. In each pair the values run from 0 without gaps and the strings stand in the same order,
 * because the list carries no numbers and position alone ties a string to its value. A new value
 * therefore goes at the end with its string; putting it earlier would renumber the later ones and
 * change what stored numbers mean.
 */
#pragma once
// The game-wide enumerations. Data tables and preferences store the numbers;
// preference keys, analytics names and state keys use the names, always through
// base::EnumName() so that every text comes from the table beside its enumeration.
#include <cstdint>

#include "base/EnumNames.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

// Kind of advertisement.
enum class AdType : std::int32_t {
    // Zero is a real kind here, so a zero-initialised AdType reads as Rewarded and not as unset.
    Rewarded = 0,
    Interstitial = 1,
    Banner = 2,
};

// Being constexpr lets the table be read while compiling, which a static_assert over it needs.
// Banner is the third string and so names value 2.
constexpr auto EnumNames(AdType) { return base::SequentialNames<AdType>("Rewarded", "Interstitial", "Banner"); }

// Kind of attribution event key.
enum class AdjustKey : std::int32_t {
    LevelCompleted = 0,
    InterWatched = 1,
    IAPPurchase = 2,
    RewardedWatched = 3,
};

constexpr auto EnumNames(AdjustKey) {
    // The strings follow the values, not the order of AdType: the interstitial entry comes before
    // the rewarded one here, at 1 and 3.
    return base::SequentialNames<AdjustKey>("LevelCompleted", "InterWatched", "IAPPurchase", "RewardedWatched");
}

// Analytics parameter names, sent as the value's name.
enum class AnalyticsParameters : std::int32_t {
    // The lower-case spelling is the text that gets sent. Renaming an enumerator and its string to
    // suit the style of the other enumerations would report the parameter under a new name.
    fail_times = 0,
    win_gem1 = 1,
    win_gem2 = 2,
    wave_fail = 3,
    wave_total = 4,
    play_sec = 5,
    item_id = 6,
    order_amount = 7,
    pay_result = 8,
    booster_type = 9,
    character_type = 10,
    character_level = 11,
    stats_type = 12,
    card_type = 13,
    skill_type = 14,
    ad_slot_name = 15,
    total_ads_showed = 16,
    total_rewarded_ads_showed = 17,
    day_level = 18,
};

constexpr auto EnumNames(AnalyticsParameters) {
    // To find a string's place, count from 0: the first line ends with wave_total at 4, the second
    // with character_level at 11, the third with total_rewarded_ads_showed at 17.
    return base::SequentialNames<AnalyticsParameters>("fail_times", "win_gem1", "win_gem2", "wave_fail", "wave_total",
        "play_sec", "item_id", "order_amount", "pay_result", "booster_type", "character_type", "character_level",
        "stats_type", "card_type", "skill_type", "ad_slot_name", "total_ads_showed", "total_rewarded_ads_showed",
        "day_level");
}

// Wave-end booster cards.
enum class BoosterCardType : std::int32_t {
    // Several names return in InGameOfferCardType with other numbers: DamageExtra is 4 here and 2
    // there. A cast between the two types would turn this DamageExtra into CriticalPercentage, so
    // convert by name or with an explicit switch.
    GoldIncome = 0,
    SpawnSpeed = 1,
    HealthExtra = 2,
    BossDamage = 3,
    DamageExtra = 4,
    CriticalPercentage = 5,
    ExtraGoldPerWave = 6,
    MinerExtra = 7,
};

constexpr auto EnumNames(BoosterCardType) {
    return base::SequentialNames<BoosterCardType>("GoldIncome", "SpawnSpeed", "HealthExtra", "BossDamage",
        "DamageExtra", "CriticalPercentage", "ExtraGoldPerWave", "MinerExtra");
}

// In-level boosters.
enum class BoosterType : std::int32_t {
    // The same three boosters appear in the same order in other enumerations, but shifted:
    // TurretBooster is 0 here, 2 in RewardItemType, 3 in SpriteType and 8 in OnBoardingType. A
    // number from one of them must not be used as another.
    TurretBooster = 0,
    ShieldBooster = 1,
    MinerSpeedBooster = 2,
};

constexpr auto EnumNames(BoosterType) {
    return base::SequentialNames<BoosterType>("TurretBooster", "ShieldBooster", "MinerSpeedBooster");
}

// Character states; only Idle, GoToTarget, Attack, Stun and Die have state objects.
enum class CharacterStates : std::int32_t {
    Idle = 0,
    Move = 1,
    AutoMove = 2,
    UsingSkill = 3,
    // The states that have objects are scattered over 0, 4, 6, 9 and 11. A loop over the whole
    // range, or an array indexed by state, also meets numbers with no object behind them.
    Die = 4,
    Reborn = 5,
    Stun = 6,
    Victory = 7,
    Lose = 8,
    Attack = 9,
    Combo = 10,
    GoToTarget = 11,
};

constexpr auto EnumNames(CharacterStates) {
    return base::SequentialNames<CharacterStates>("Idle", "Move", "AutoMove", "UsingSkill", "Die", "Reborn", "Stun",
        "Victory", "Lose", "Attack", "Combo", "GoToTarget");
}

// Every character and miner type; None keeps a template's own type and sits between the red types, so ranges over types must not assume contiguous blocks.
enum class CharacterType : std::int32_t {
    // Zero is a miner, so a zero-initialised type is not None; a field that should mean None has
    // to be set to it explicitly. The miners fill 0 to 3 without a gap.
    Miner1 = 0,
    Miner2 = 1,
    Miner3 = 2,
    Miner4 = 3,
    // From 4 to 13 blue types are even and the matching red type is one higher, as with BlueArcher
    // 6 and RedArcher 7. The pattern stops there: RedBoss1 is 14, which is even but red.
    BlueMelee = 4,
    RedMelee = 5,
    BlueArcher = 6,
    RedArcher = 7,
    BlueWarrior = 8,
    RedWarrior = 9,
    BlueTank = 10,
    RedTank = 11,
    BlueWizard = 12,
    RedWizard = 13,
    RedBoss1 = 14,
    None = 15,
    // The numbers from 16 up are all red and have no blue partner. RedMelee2 is not next to
    // RedMelee at 5, so a test for one kind of fighter has to name both values.
    RedMelee2 = 16,
    RedWarrior2 = 17,
    RedBoss2 = 18,
    RedBoss3 = 19,
    RedBoss4 = 20,
};

constexpr auto EnumNames(CharacterType) {
    // None needs its string too. Without it RedMelee2 would slide to place 15 and each later name
    // would belong to the value before it.
    return base::SequentialNames<CharacterType>("Miner1", "Miner2", "Miner3", "Miner4", "BlueMelee", "RedMelee",
        "BlueArcher", "RedArcher", "BlueWarrior", "RedWarrior", "BlueTank", "RedTank", "BlueWizard", "RedWizard",
        "RedBoss1", "None", "RedMelee2", "RedWarrior2", "RedBoss2", "RedBoss3", "RedBoss4");
}

// Analytics event names, sent as the value's name (c_Interstital included).
enum class FirebaseEventType : std::int32_t {
    // Some names carry the c_ prefix and others do not, so an event's text cannot be built by a
    // rule and has to come from the table.
    c_StartLevel = 0,
    c_FailLevel = 1,
    c_CompleteLevel = 2,
    order_pay = 3,
    c_Interstital = 4,
    ad_start = 5,
    ad_close = 6,
    deck_panel_open = 7,
    stats_panel_open = 8,
    daily_panel_open = 9,
    dragon_offer_panel_open = 10,
    ghost_offer_panel_open = 11,
    booster_add_panel_open = 12,
    upgrade_character = 13,
    stats_panel_purchased = 14,
    booster_purchase = 15,
    booster_used = 16,
    booster_card_selected = 17,
    skill_used = 18,
    rewarded_button_click = 19,
    shop_panel_open = 20,
    // The two ad events with the c_ prefix are far apart, c_Interstital at 4 and this one at 21,
    // so neither can be reached from the other by an offset.
    c_Rewarded = 21,
    daily_panel_reward_claimed = 22,
    shop_panel_daily_reward_claimed = 23,
};

constexpr auto EnumNames(FirebaseEventType) {
    return base::SequentialNames<FirebaseEventType>("c_StartLevel", "c_FailLevel", "c_CompleteLevel", "order_pay",
        "c_Interstital", "ad_start", "ad_close", "deck_panel_open", "stats_panel_open", "daily_panel_open",
        "dragon_offer_panel_open", "ghost_offer_panel_open", "booster_add_panel_open", "upgrade_character",
        "stats_panel_purchased", "booster_purchase", "booster_used", "booster_card_selected", "skill_used",
        "rewarded_button_click", "shop_panel_open", "c_Rewarded", "daily_panel_reward_claimed",
        "shop_panel_daily_reward_claimed");
}

// Phase of the level flow.
enum class GameFlow : std::int32_t {
    // A zero-initialised phase is None, which is neither a wave coming nor a wave ended.
    None = 0,
    WaveComing = 1,
    WaveEnded = 2,
};

constexpr auto EnumNames(GameFlow) { return base::SequentialNames<GameFlow>("None", "WaveComing", "WaveEnded"); }

// Pause state of the game.
enum class GameState : std::int32_t {
    // Zero means running, so a zero-initialised state does not count as paused.
    Resumed = 0,
    Paused = 1,
};

constexpr auto EnumNames(GameState) { return base::SequentialNames<GameState>("Resumed", "Paused"); }

// Chest-offer cards.
enum class InGameOfferCardType : std::int32_t {
    // Only GoldIncome has the same number as in BoosterCardType. MinerExtra is 1 here and 7 there,
    // and GoldProd has no counterpart at all.
    GoldIncome = 0,
    MinerExtra = 1,
    DamageExtra = 2,
    HealthExtra = 3,
    CriticalPercentage = 4,
    GoldProd = 5,
};

constexpr auto EnumNames(InGameOfferCardType) {
    return base::SequentialNames<InGameOfferCardType>("GoldIncome", "MinerExtra", "DamageExtra", "HealthExtra",
        "CriticalPercentage", "GoldProd");
}

// Kind of in-level offer panel.
enum class InGameOfferPanelType : std::int32_t {
    // PlusButtonType has the same names and numbers. They are still separate scoped types, so
    // passing one for the other does not compile without a cast, and a value added to one does not
    // appear in the other.
    Shop = 0,
    SkipTicket = 1,
};

constexpr auto EnumNames(InGameOfferPanelType) {
    return base::SequentialNames<InGameOfferPanelType>("Shop", "SkipTicket");
}

// Kind of main-menu unlock card.
enum class MainMenuUnlockObjectType : std::int32_t {
    // PetType also has a Pet1, and both give the text "Pet1". Keys built from the bare name would
    // coincide, so the text alone does not tell which enumeration it came from.
    Pet1 = 0,
    Egg1 = 1,
};

constexpr auto EnumNames(MainMenuUnlockObjectType) {
    return base::SequentialNames<MainMenuUnlockObjectType>("Pet1", "Egg1");
}

// Area-damage effect.
enum class MultiDamageType : std::int32_t {
    // A zero-initialised effect is NoParticle, so leaving the field unset selects none of the
    // explosions.
    NoParticle = 0,
    WizardExplosion = 1,
    MeteorExplosion = 2,
    RocketExplosion = 3,
    TurretExplosion = 4,
    PetExplosion1 = 5,
};

constexpr auto EnumNames(MultiDamageType) {
    return base::SequentialNames<MultiDamageType>("NoParticle", "WizardExplosion", "MeteorExplosion", "RocketExplosion",
        "TurretExplosion", "PetExplosion1");
}

// Onboarding steps.
enum class OnBoardingType : std::int32_t {
    // The numbers label the steps and are not a safe guide to their sequence: the character
    // unlocks, for instance, are not one block.
    MinerAndCardPurchase = 0,
    WarriorCharacterUnlock = 1,
    ArcherCharacterUnlock = 2,
    TankCharacterUnlock = 3,
    WizardCharacterUnlock = 4,
    UpgradeDeckTutorial = 5,
    PetInGame = 6,
    PetMainMenu = 7,
    TurretBooster = 8,
    ShieldBooster = 9,
    MinerSpeedBooster = 10,
    ShopTutorial = 11,
    DailyTutorial = 12,
    LevelFailAndTowerTutorial = 13,
    NoneFailAndTowerTutorial = 14,
    UpgradeStatsTutorial = 15,
    // The other character unlocks are 1 to 4, so a range test over those numbers misses this one.
    FootmanCharacterUnlock = 16,
};

constexpr auto EnumNames(OnBoardingType) {
    return base::SequentialNames<OnBoardingType>("MinerAndCardPurchase", "WarriorCharacterUnlock",
        "ArcherCharacterUnlock", "TankCharacterUnlock", "WizardCharacterUnlock", "UpgradeDeckTutorial", "PetInGame",
        "PetMainMenu", "TurretBooster", "ShieldBooster", "MinerSpeedBooster", "ShopTutorial", "DailyTutorial",
        "LevelFailAndTowerTutorial", "NoneFailAndTowerTutorial", "UpgradeStatsTutorial", "FootmanCharacterUnlock");
}

// Popups of the main-menu queue.
enum class PanelType : std::int32_t {
    DailyRewardPanel = 0,
    SpecialOfferPanel1 = 1,
    SpecialOfferPanel2 = 2,
    MapUnlockPanel = 3,
    RateUsPanel = 4,
    // The numbered offers are 1, 2 and 5. Computing the third as SpecialOfferPanel1 plus 2 would
    // give 3, which is MapUnlockPanel.
    SpecialOfferPanel3 = 5,
    SpecialOfferSkipToken = 6,
};

constexpr auto EnumNames(PanelType) {
    return base::SequentialNames<PanelType>("DailyRewardPanel", "SpecialOfferPanel1", "SpecialOfferPanel2",
        "MapUnlockPanel", "RateUsPanel", "SpecialOfferPanel3", "SpecialOfferSkipToken");
}

// Pets.
enum class PetType : std::int32_t {
    // With a single value, 0 is both the first and the last pet, and there is no value for having
    // no pet.
    Pet1 = 0,
};

constexpr auto EnumNames(PetType) { return base::SequentialNames<PetType>("Pet1"); }

// What a plus button opens.
enum class PlusButtonType : std::int32_t {
    // Shop and SkipTicket must keep the numbers of InGameOfferPanelType only if code casts between
    // the two; the language itself does not link them.
    Shop = 0,
    SkipTicket = 1,
};

constexpr auto EnumNames(PlusButtonType) { return base::SequentialNames<PlusButtonType>("Shop", "SkipTicket"); }

// How a chest-offer card is paid.
enum class PurchaseType : std::int32_t {
    // Zero is Free, so a card whose payment was never set reads as costing nothing.
    Free = 0,
    Rewarded = 1,
    GemPurchase = 2,
    EmeraldPurchase = 3,
    GoldPurchase = 4,
};

constexpr auto EnumNames(PurchaseType) {
    return base::SequentialNames<PurchaseType>("Free", "Rewarded", "GemPurchase", "EmeraldPurchase", "GoldPurchase");
}

// Remote-configuration values; the key text of each is authored data.
enum class RcKey : std::int32_t {
    // The entries mix switches, limits and delays. The enumeration does not record which type a
    // value has, so whoever reads one has to know whether to expect a flag or a number.
    InterstitialBlockFirstInstallEnabled = 0,
    InterstitialActiveLevel = 1,
    InterstitialTimeCapSecond = 2,
    InterstitialWavesPerAD = 3,
    WinPanelRewardedButtonEnabled = 4,
    LosePanelRewardedButtonEnabled = 5,
    DifficultyFacilitationActiveFailLimit = 6,
    ADBreakPanelWaitTimerEnabled = 7,
    WaveEndSoldierRemoveEnabled = 8,
    SkillButtonRewardedButtonEnabled = 9,
    RerollButtonRewardedButtonEnabled = 10,
    DifficultyIncreaseValueUponWinning = 11,
    DifficultyBaseMultiplierValue = 12,
    DynamicDifficultyStartingLevel = 13,
    BoosterRewardedButtonEnabled = 14,
    BoosterRewardedButtonMaxUsesPerLevel = 15,
    SpecialOfferShowIntervalLevel = 16,
    MinerExtraRewardedButtonEnabled = 17,
    RateScreen = 18,
    WinLosePanelContinueButtonOpenDelay = 19,
};

constexpr auto EnumNames(RcKey) {
    // The first line holds values 0 and 1 and each later line holds three, so the lines start at
    // 2, 5, 8, 11, 14 and 17. A new name after the last one becomes 20.
    return base::SequentialNames<RcKey>("InterstitialBlockFirstInstallEnabled", "InterstitialActiveLevel",
        "InterstitialTimeCapSecond", "InterstitialWavesPerAD", "WinPanelRewardedButtonEnabled",
        "LosePanelRewardedButtonEnabled", "DifficultyFacilitationActiveFailLimit", "ADBreakPanelWaitTimerEnabled",
        "WaveEndSoldierRemoveEnabled", "SkillButtonRewardedButtonEnabled", "RerollButtonRewardedButtonEnabled",
        "DifficultyIncreaseValueUponWinning", "DifficultyBaseMultiplierValue", "DynamicDifficultyStartingLevel",
        "BoosterRewardedButtonEnabled", "BoosterRewardedButtonMaxUsesPerLevel", "SpecialOfferShowIntervalLevel",
        "MinerExtraRewardedButtonEnabled", "RateScreen", "WinLosePanelContinueButtonOpenDelay");
}

// Items of a reward.
enum class RewardItemType : std::int32_t {
    // From 0 to 4 each item is one lower than the SpriteType of the same name: GemGreen is 0 here
    // and 1 there. SkipItTicket breaks the pattern, since 5 plus 1 lies past the last sprite, so
    // it has no icon key of its own.
    GemGreen = 0,
    GemPurple = 1,
    TurretBooster = 2,
    ShieldBooster = 3,
    MinerSpeedBooster = 4,
    SkipItTicket = 5,
};

constexpr auto EnumNames(RewardItemType) {
    return base::SequentialNames<RewardItemType>("GemGreen", "GemPurple", "TurretBooster", "ShieldBooster",
        "MinerSpeedBooster", "SkipItTicket");
}

// Skills.
enum class SkillType : std::int32_t {
    // The two names end differently, Skill and Booster, yet both are skills; RocketBooster is not
    // a value of BoosterType.
    MeteorSkill = 0,
    RocketBooster = 1,
};

constexpr auto EnumNames(SkillType) { return base::SequentialNames<SkillType>("MeteorSkill", "RocketBooster"); }

// State of a daily-reward slot.
enum class SlotState : std::int32_t {
    // Zero means already claimed, so a slot state left zero-initialised looks used up, not
    // available.
    Claimed = 0,
    Claimable = 1,
    Locked = 2,
};

constexpr auto EnumNames(SlotState) { return base::SequentialNames<SlotState>("Claimed", "Claimable", "Locked"); }

// Keys of the icon table.
enum class SpriteType : std::int32_t {
    // Gold takes 0 and has no counterpart in RewardItemType, which is why the gems and boosters
    // sit one higher here than there.
    Gold = 0,
    GemGreen = 1,
    GemPurple = 2,
    TurretBooster = 3,
    ShieldBooster = 4,
    MinerSpeedBooster = 5,
};

constexpr auto EnumNames(SpriteType) {
    return base::SequentialNames<SpriteType>("Gold", "GemGreen", "GemPurple", "TurretBooster", "ShieldBooster",
        "MinerSpeedBooster");
}

// State of a stat upgrade button.
enum class StatsStatus : std::int32_t {
    // Zero means owned, so a zero-initialised status would show an upgrade as bought. The status
    // has to be worked out before it is used.
    Owned = 0,
    PurchaseWaiting = 1,
    Disable = 2,
};

constexpr auto EnumNames(StatsStatus) {
    return base::SequentialNames<StatsStatus>("Owned", "PurchaseWaiting", "Disable");
}

// Player stat upgrades; each stored as a float preference under the type's name.
enum class StatsType : std::int32_t {
    // Because the name is also the preference key, renaming a value makes the game read a
    // different key, and the level saved under the old one is no longer found.
    Damage = 0,
    Health = 1,
    Armor = 2,
    Lucky = 3,
    MinerSpeed = 4,
    Cards = 5,
};

constexpr auto EnumNames(StatsType) {
    return base::SequentialNames<StatsType>("Damage", "Health", "Armor", "Lucky", "MinerSpeed", "Cards");
}

// Tabs of the heroes panel.
enum class TabPanels : std::int32_t {
    Fighters = 0,
    Towers = 1,
};

constexpr auto EnumNames(TabPanels) { return base::SequentialNames<TabPanels>("Fighters", "Towers"); }

// Side of a character.
enum class Teams : std::int32_t {
    // Zero is neither side, so a character without an assigned team equals neither Red nor Blue.
    // Code that treats everything but Red as Blue would count it as Blue.
    NoTeam = 0,
    Red = 1,
    Blue = 2,
};

constexpr auto EnumNames(Teams) { return base::SequentialNames<Teams>("NoTeam", "Red", "Blue"); }

// Map themes.
enum class Theme : std::int32_t {
    // There is no unset theme: zero is PathOfBelievers, and 3 is the highest number that names
    // one.
    PathOfBelievers = 0,
    VeilOfFrost = 1,
    WhisperingGrove = 2,
    BlightFireExpanse = 3,
};

constexpr auto EnumNames(Theme) {
    return base::SequentialNames<Theme>("PathOfBelievers", "VeilOfFrost", "WhisperingGrove", "BlightFireExpanse");
}

// Kind of wave.
enum class WaveType : std::int32_t {
    // A zero-initialised wave is an ordinary one; Boss and ChestOffer have to be chosen
    // explicitly.
    Standard = 0,
    Boss = 1,
    ChestOffer = 2,
};

constexpr auto EnumNames(WaveType) { return base::SequentialNames<WaveType>("Standard", "Boss", "ChestOffer"); }

}  // namespace Game::Scripts::QuarryRaiders::FightSystem

