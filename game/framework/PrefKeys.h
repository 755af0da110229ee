#pragma once
// Every preference key of the game, in one place, so that each key's text and
// type are written once. Enumeration names come from their name tables; numbers
// are plain decimal. Values: flags are int 0/1; timers are Unix seconds as text.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/framework/GameEnums.h"

namespace PrefKeys {

using Game::Scripts::QuarryRaiders::FightSystem::BoosterType;
using Game::Scripts::QuarryRaiders::FightSystem::CharacterType;
using Game::Scripts::QuarryRaiders::FightSystem::PetType;
using Game::Scripts::QuarryRaiders::FightSystem::StatsType;

// Progress and start-up (int).
inline constexpr char kLevel[] = "Level";  // levels won so far
inline constexpr char kFirstDataSetData[] = "FirstDataSetData";
inline constexpr char kSessionCountMainManager[] = "SessionCountMainManager";

// Stats and tower (int unless noted).
inline constexpr char kStatsSystemGroupPurchase[] = "StatsSystemGroupPurchase";
inline constexpr char kTowerLevel[] = "TowerLevel";
inline constexpr char kTotalTowerLevel[] = "TotalTowerLevel";
inline constexpr char kTowerEvolveCounterLevel[] = "TowerEvolveCounterLevel";

// Themes.
inline constexpr char kThemeLevelCounter[] = "ThemeLevelCounter";
inline constexpr char kAllThemeCompleted[] = "AllThemeCompleted";

// Difficulty.
inline constexpr char kLoseStreaks[] = "LoseStreaks";
inline constexpr char kCompletedLevelCounterD[] = "CompletedLevelCounterD";

// Daily reward, shop and offers.
inline constexpr char kDailyClaimedCount[] = "DailyClaimedCount";
inline constexpr char kDailyRewardTimer[] = "DailyRewardTimer";          // timer
inline constexpr char kShopDailyRewardTimer[] = "ShopDailyRewardTimer";  // timer
inline constexpr char kSpecialOffer1Timer[] = "SpecialOffer1Timer";      // timer
inline constexpr char kSpecialOffer2Timer[] = "SpecialOffer2Timer";      // timer
inline constexpr char kLastLevelOfferShowedIndex[] = "LastLevelOfferShowedIndex";
inline constexpr char kWaitingSpecialOfferLevel[] = "WaitingSpecialOfferLevel";
inline constexpr char kLastCheckLevelRate[] = "LastCheckLevelRate";
inline constexpr char kRateUSCompleted[] = "RateUSCompleted";
inline constexpr char kTowerTabUnlock[] = "TowerTabUnlock";

// Advertisements and purchases.
inline constexpr char kInterstitialIAPCapTimer[] = "Interstitial_IAP_Cap_Timer";               // timer
inline constexpr char kInterstitialFirstOpenCapTimer[] = "Interstitial_First_Open_Cap_Timer";  // timer
inline constexpr char kDRTestTarget[] = "DR_TestTarget";                                       // timer
inline constexpr char kInterstitialStrick[] = "InterstitialStrick";
inline constexpr char kRewardedStrick[] = "RewardedStrick";
inline constexpr char kNoAdsPurchased[] = "noAdsPurchased";
inline constexpr char kFirstIAPPurchasedCheck[] = "FirstIAPPurchasedCheck";

// Settings (int, 1 = on, default 1).
inline constexpr char kMusicState[] = "MusicState";
inline constexpr char kSoundFxState[] = "SoundFxState";
inline constexpr char kVibrationState[] = "VibrationState";
inline constexpr std::int32_t kSettingOnDefault = 1;

// Localization (string; deleted when the choice is cleared).
inline constexpr char kSelectedLocale[] = "loc.selected_locale";

// Attribution (strings unless noted).
inline constexpr char kAdjNetworkInfo[] = "Adj_Network_Info";
inline constexpr char kAdjCampaignInfo[] = "Adj_Campaign_Info";
inline constexpr char kAdjTrackerNameInfo[] = "Adj_TrackerName_Info";
inline constexpr char kAdjNetworkDefault[] = "TavroUnknownNetwork";
inline constexpr char kAdjCampaignDefault[] = "TavroUnknownCampaign";
inline constexpr char kAdjTrackerNameDefault[] = "TavroUnknownTrackerName";
inline constexpr char kAdjustAdId[] = "AdjustAdId";
inline constexpr char kAdjustIDFV[] = "AdjustIDFV";
inline constexpr char kPpAttrLogged[] = "pp_attr_logged";  // int flag
inline constexpr char kPpAttrNetwork[] = "pp_attr_network";

// Debug tools.
inline constexpr char kGameTimerSeconds[] = "GAME_TIMER_SECONDS";  // float
inline constexpr char kSavedTimeKey[] = "savedTimeKey";

// A timer that was never written reads as this, so it counts as ended.
inline constexpr char kTimerDefault[] = "0";

// Keys built from an enumeration name, a number or an authored text.
std::string Currency(std::int32_t currencyId);            // "Currency" + id, int balance
std::string BoosterAmount(BoosterType type);              // "BoosterAmount" + name, int
std::string UpgradeLevel(CharacterType type);             // "UpgradeLevel" + name, int
std::string UnlockShowed(CharacterType type);             // "UnlockShowed" + name, int flag
std::string PetPurchased(PetType type);                   // name + "Purchased", int flag
std::string PetCrackCount(PetType type);                  // name + "CrackCount", int
std::string PetCrackCompleted(PetType type);              // name + "CrackCompleted", int flag
std::string PetLevel(PetType type);                       // name + "Level", int
std::string Stats(StatsType type);                        // name, float
std::string StatsSystemGroupPurchase(std::int32_t line);  // "StatsSystemGroupPurchase" + line, int
std::string ThemeUnlockRewardClaimed(std::int32_t themeIndex);  // int flag
std::string TutorialCompleted(std::string_view tutorialName);   // name + "Completed", int flag
std::string DataProduct(std::string_view productKindName);      // "Data" + kind name, int flag

}  // namespace PrefKeys
