#pragma once
// The game-wide enumerations. Data tables and preferences store the numbers;
// preference keys, analytics names and state keys use the names, always through
// EnumName() so that every text comes from the one table below.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/framework/EnumTable.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {

// Kind of advertisement.
enum class AdType : std::int32_t {
    Rewarded = 0,
    Interstitial = 1,
    Banner = 2,
};

// Kind of attribution event key.
enum class AdjustKey : std::int32_t {
    LevelCompleted = 0,
    InterWatched = 1,
    IAPPurchase = 2,
    RewardedWatched = 3,
};

// Analytics parameter names, sent as the value's name.
enum class AnalyticsParameters : std::int32_t {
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

// Wave-end booster cards.
enum class BoosterCardType : std::int32_t {
    GoldIncome = 0,
    SpawnSpeed = 1,
    HealthExtra = 2,
    BossDamage = 3,
    DamageExtra = 4,
    CriticalPercentage = 5,
    ExtraGoldPerWave = 6,
    MinerExtra = 7,
};

// In-level boosters.
enum class BoosterType : std::int32_t {
    TurretBooster = 0,
    ShieldBooster = 1,
    MinerSpeedBooster = 2,
};

// Character states; only Idle, GoToTarget, Attack, Stun and Die have state objects.
enum class CharacterStates : std::int32_t {
    Idle = 0,
    Move = 1,
    AutoMove = 2,
    UsingSkill = 3,
    Die = 4,
    Reborn = 5,
    Stun = 6,
    Victory = 7,
    Lose = 8,
    Attack = 9,
    Combo = 10,
    GoToTarget = 11,
};

// Every character and miner type; None keeps a template's own type and sits between the red types, so ranges over types must not assume contiguous blocks.
enum class CharacterType : std::int32_t {
    Miner1 = 0,
    Miner2 = 1,
    Miner3 = 2,
    Miner4 = 3,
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
    RedMelee2 = 16,
    RedWarrior2 = 17,
    RedBoss2 = 18,
    RedBoss3 = 19,
    RedBoss4 = 20,
};

// Analytics event names, sent as the value's name (c_Interstital included).
enum class FirebaseEventType : std::int32_t {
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
    c_Rewarded = 21,
    daily_panel_reward_claimed = 22,
    shop_panel_daily_reward_claimed = 23,
};

// Phase of the level flow.
enum class GameFlow : std::int32_t {
    None = 0,
    WaveComing = 1,
    WaveEnded = 2,
};

// Pause state of the game.
enum class GameState : std::int32_t {
    Resumed = 0,
    Paused = 1,
};

// Chest-offer cards.
enum class InGameOfferCardType : std::int32_t {
    GoldIncome = 0,
    MinerExtra = 1,
    DamageExtra = 2,
    HealthExtra = 3,
    CriticalPercentage = 4,
    GoldProd = 5,
};

// Kind of in-level offer panel.
enum class InGameOfferPanelType : std::int32_t {
    Shop = 0,
    SkipTicket = 1,
};

// Kind of main-menu unlock card.
enum class MainMenuUnlockObjectType : std::int32_t {
    Pet1 = 0,
    Egg1 = 1,
};

// Area-damage effect.
enum class MultiDamageType : std::int32_t {
    NoParticle = 0,
    WizardExplosion = 1,
    MeteorExplosion = 2,
    RocketExplosion = 3,
    TurretExplosion = 4,
    PetExplosion1 = 5,
};

// Onboarding steps.
enum class OnBoardingType : std::int32_t {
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
    FootmanCharacterUnlock = 16,
};

// Popups of the main-menu queue.
enum class PanelType : std::int32_t {
    DailyRewardPanel = 0,
    SpecialOfferPanel1 = 1,
    SpecialOfferPanel2 = 2,
    MapUnlockPanel = 3,
    RateUsPanel = 4,
    SpecialOfferPanel3 = 5,
    SpecialOfferSkipToken = 6,
};

// Pets.
enum class PetType : std::int32_t {
    Pet1 = 0,
};

// What a plus button opens.
enum class PlusButtonType : std::int32_t {
    Shop = 0,
    SkipTicket = 1,
};

// How a chest-offer card is paid.
enum class PurchaseType : std::int32_t {
    Free = 0,
    Rewarded = 1,
    GemPurchase = 2,
    EmeraldPurchase = 3,
    GoldPurchase = 4,
};

// Remote-configuration values; the key text of each is authored data.
enum class RcKey : std::int32_t {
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

// Items of a reward.
enum class RewardItemType : std::int32_t {
    GemGreen = 0,
    GemPurple = 1,
    TurretBooster = 2,
    ShieldBooster = 3,
    MinerSpeedBooster = 4,
    SkipItTicket = 5,
};

// Skills.
enum class SkillType : std::int32_t {
    MeteorSkill = 0,
    RocketBooster = 1,
};

// State of a daily-reward slot.
enum class SlotState : std::int32_t {
    Claimed = 0,
    Claimable = 1,
    Locked = 2,
};

// Keys of the icon table.
enum class SpriteType : std::int32_t {
    Gold = 0,
    GemGreen = 1,
    GemPurple = 2,
    TurretBooster = 3,
    ShieldBooster = 4,
    MinerSpeedBooster = 5,
};

// State of a stat upgrade button.
enum class StatsStatus : std::int32_t {
    Owned = 0,
    PurchaseWaiting = 1,
    Disable = 2,
};

// Player stat upgrades; each stored as a float preference under the type's name.
enum class StatsType : std::int32_t {
    Damage = 0,
    Health = 1,
    Armor = 2,
    Lucky = 3,
    MinerSpeed = 4,
    Cards = 5,
};

// Tabs of the heroes panel.
enum class TabPanels : std::int32_t {
    Fighters = 0,
    Towers = 1,
};

// Side of a character.
enum class Teams : std::int32_t {
    NoTeam = 0,
    Red = 1,
    Blue = 2,
};

// Map themes.
enum class Theme : std::int32_t {
    PathOfBelievers = 0,
    VeilOfFrost = 1,
    WhisperingGrove = 2,
    BlightFireExpanse = 3,
};

// Kind of wave.
enum class WaveType : std::int32_t {
    Standard = 0,
    Boss = 1,
    ChestOffer = 2,
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::AdType> {
    static constexpr std::array<std::string_view, 3> names{
        "Rewarded", "Interstitial", "Banner"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::AdjustKey> {
    static constexpr std::array<std::string_view, 4> names{
        "LevelCompleted", "InterWatched", "IAPPurchase", "RewardedWatched"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::AnalyticsParameters> {
    static constexpr std::array<std::string_view, 19> names{
        "fail_times", "win_gem1", "win_gem2", "wave_fail", "wave_total", "play_sec", "item_id", "order_amount",
        "pay_result", "booster_type", "character_type", "character_level", "stats_type", "card_type", "skill_type",
        "ad_slot_name", "total_ads_showed", "total_rewarded_ads_showed", "day_level"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::BoosterCardType> {
    static constexpr std::array<std::string_view, 8> names{
        "GoldIncome", "SpawnSpeed", "HealthExtra", "BossDamage", "DamageExtra", "CriticalPercentage",
        "ExtraGoldPerWave", "MinerExtra"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::BoosterType> {
    static constexpr std::array<std::string_view, 3> names{
        "TurretBooster", "ShieldBooster", "MinerSpeedBooster"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::CharacterStates> {
    static constexpr std::array<std::string_view, 12> names{
        "Idle", "Move", "AutoMove", "UsingSkill", "Die", "Reborn", "Stun", "Victory", "Lose", "Attack", "Combo",
        "GoToTarget"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::CharacterType> {
    static constexpr std::array<std::string_view, 21> names{
        "Miner1", "Miner2", "Miner3", "Miner4", "BlueMelee", "RedMelee", "BlueArcher", "RedArcher", "BlueWarrior",
        "RedWarrior", "BlueTank", "RedTank", "BlueWizard", "RedWizard", "RedBoss1", "None", "RedMelee2",
        "RedWarrior2", "RedBoss2", "RedBoss3", "RedBoss4"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::FirebaseEventType> {
    static constexpr std::array<std::string_view, 24> names{
        "c_StartLevel", "c_FailLevel", "c_CompleteLevel", "order_pay", "c_Interstital", "ad_start", "ad_close",
        "deck_panel_open", "stats_panel_open", "daily_panel_open", "dragon_offer_panel_open",
        "ghost_offer_panel_open", "booster_add_panel_open", "upgrade_character", "stats_panel_purchased",
        "booster_purchase", "booster_used", "booster_card_selected", "skill_used", "rewarded_button_click",
        "shop_panel_open", "c_Rewarded", "daily_panel_reward_claimed", "shop_panel_daily_reward_claimed"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::GameFlow> {
    static constexpr std::array<std::string_view, 3> names{
        "None", "WaveComing", "WaveEnded"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::GameState> {
    static constexpr std::array<std::string_view, 2> names{
        "Resumed", "Paused"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::InGameOfferCardType> {
    static constexpr std::array<std::string_view, 6> names{
        "GoldIncome", "MinerExtra", "DamageExtra", "HealthExtra", "CriticalPercentage", "GoldProd"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::InGameOfferPanelType> {
    static constexpr std::array<std::string_view, 2> names{
        "Shop", "SkipTicket"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::MainMenuUnlockObjectType> {
    static constexpr std::array<std::string_view, 2> names{
        "Pet1", "Egg1"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::MultiDamageType> {
    static constexpr std::array<std::string_view, 6> names{
        "NoParticle", "WizardExplosion", "MeteorExplosion", "RocketExplosion", "TurretExplosion", "PetExplosion1"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::OnBoardingType> {
    static constexpr std::array<std::string_view, 17> names{
        "MinerAndCardPurchase", "WarriorCharacterUnlock", "ArcherCharacterUnlock", "TankCharacterUnlock",
        "WizardCharacterUnlock", "UpgradeDeckTutorial", "PetInGame", "PetMainMenu", "TurretBooster", "ShieldBooster",
        "MinerSpeedBooster", "ShopTutorial", "DailyTutorial", "LevelFailAndTowerTutorial", "NoneFailAndTowerTutorial",
        "UpgradeStatsTutorial", "FootmanCharacterUnlock"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::PanelType> {
    static constexpr std::array<std::string_view, 7> names{
        "DailyRewardPanel", "SpecialOfferPanel1", "SpecialOfferPanel2", "MapUnlockPanel", "RateUsPanel",
        "SpecialOfferPanel3", "SpecialOfferSkipToken"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::PetType> {
    static constexpr std::array<std::string_view, 1> names{
        "Pet1"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::PlusButtonType> {
    static constexpr std::array<std::string_view, 2> names{
        "Shop", "SkipTicket"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::PurchaseType> {
    static constexpr std::array<std::string_view, 5> names{
        "Free", "Rewarded", "GemPurchase", "EmeraldPurchase", "GoldPurchase"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::RcKey> {
    static constexpr std::array<std::string_view, 20> names{
        "InterstitialBlockFirstInstallEnabled", "InterstitialActiveLevel", "InterstitialTimeCapSecond",
        "InterstitialWavesPerAD", "WinPanelRewardedButtonEnabled", "LosePanelRewardedButtonEnabled",
        "DifficultyFacilitationActiveFailLimit", "ADBreakPanelWaitTimerEnabled", "WaveEndSoldierRemoveEnabled",
        "SkillButtonRewardedButtonEnabled", "RerollButtonRewardedButtonEnabled", "DifficultyIncreaseValueUponWinning",
        "DifficultyBaseMultiplierValue", "DynamicDifficultyStartingLevel", "BoosterRewardedButtonEnabled",
        "BoosterRewardedButtonMaxUsesPerLevel", "SpecialOfferShowIntervalLevel", "MinerExtraRewardedButtonEnabled",
        "RateScreen", "WinLosePanelContinueButtonOpenDelay"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::RewardItemType> {
    static constexpr std::array<std::string_view, 6> names{
        "GemGreen", "GemPurple", "TurretBooster", "ShieldBooster", "MinerSpeedBooster", "SkipItTicket"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::SkillType> {
    static constexpr std::array<std::string_view, 2> names{
        "MeteorSkill", "RocketBooster"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::SlotState> {
    static constexpr std::array<std::string_view, 3> names{
        "Claimed", "Claimable", "Locked"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::SpriteType> {
    static constexpr std::array<std::string_view, 6> names{
        "Gold", "GemGreen", "GemPurple", "TurretBooster", "ShieldBooster", "MinerSpeedBooster"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::StatsStatus> {
    static constexpr std::array<std::string_view, 3> names{
        "Owned", "PurchaseWaiting", "Disable"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::StatsType> {
    static constexpr std::array<std::string_view, 6> names{
        "Damage", "Health", "Armor", "Lucky", "MinerSpeed", "Cards"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::TabPanels> {
    static constexpr std::array<std::string_view, 2> names{
        "Fighters", "Towers"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::Teams> {
    static constexpr std::array<std::string_view, 3> names{
        "NoTeam", "Red", "Blue"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::Theme> {
    static constexpr std::array<std::string_view, 4> names{
        "PathOfBelievers", "VeilOfFrost", "WhisperingGrove", "BlightFireExpanse"
    };
};

template <>
struct EnumTable<Game::Scripts::QuarryRaiders::FightSystem::WaveType> {
    static constexpr std::array<std::string_view, 3> names{
        "Standard", "Boss", "ChestOffer"
    };
};
