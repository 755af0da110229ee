/*
 * Keeps the tables as shared pointers that the content loader fills in, after which Initialize
 * must run once before lookups that depend on the maps. From then on the bus drives the theme, and
 * the const queries can be called at any time because they read the saved progress afresh.
 */
#pragma once
// Holds every authored table of the game, builds their lookup maps at start,
// follows the active map theme and answers the main menu's indicator questions.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "game/framework/EventArgs.h"

// Declarations are enough here because shared_ptr can hold an incomplete type; a source file that
// looks inside a table has to include that table's own header.
class CharacterCardDataContainer;
class BoosterCardDataContainer;
class InGameOfferCardDataContainer;
class MinerDataContainer;
class SkillDataContainer;
class CharacterUpgradeDataContainer;
class CharacterInformationDataContainer;
class StatsDataContainer;
class SpriteDataContainer;
class ThemeDataContainer;
class EnemyThemeSkinDataContainer;
class SpeakingDataContainer;
class BoosterDataContainer;
class DailyRewardDataContainer;
class GeneralEconomyDataContainer;
class LevelListDataContainer;
class DynamicDifficultyDataContainer;
class OnBoardingDataContainer;
class RcKeyContainer;
class AdjustDataContainer;
class TowerDataContainer;
class PetDataContainer;
struct ThemeData;

class DataManager : public engine::Component {
public:
    // These start as null and nothing in this class creates them. Initialize tolerates gaps, but
    // some queries do not, such as GetMinerMineSpeed.
    std::shared_ptr<CharacterCardDataContainer> characterCardDataContainer;
    std::shared_ptr<BoosterCardDataContainer> boosterCardDataContainer;
    std::shared_ptr<InGameOfferCardDataContainer> inGameOfferCardDataContainer;
    std::shared_ptr<MinerDataContainer> minerDataContainer;
    std::shared_ptr<SkillDataContainer> skillDataContainer;
    std::shared_ptr<CharacterUpgradeDataContainer> characterUpgradeDataContainer;
    std::shared_ptr<CharacterInformationDataContainer> characterInformationDataContainer;
    std::shared_ptr<StatsDataContainer> statsDataContainer;
    std::shared_ptr<SpriteDataContainer> spriteDataContainer;
    std::shared_ptr<ThemeDataContainer> themeDataContainer;
    std::shared_ptr<EnemyThemeSkinDataContainer> enemyThemeSkinDataContainer;
    std::shared_ptr<SpeakingDataContainer> speakingDataContainer;
    std::shared_ptr<BoosterDataContainer> boosterDataContainer;
    std::shared_ptr<DailyRewardDataContainer> dailyRewardDataContainer;
    std::shared_ptr<GeneralEconomyDataContainer> generalEconomyDataContainer;
    std::shared_ptr<LevelListDataContainer> levelListDataContainer;
    std::shared_ptr<DynamicDifficultyDataContainer> dynamicDifficultyDataContainer;
    std::shared_ptr<OnBoardingDataContainer> onBoardingDataContainer;
    std::shared_ptr<RcKeyContainer> rcKeyContainer;
    std::shared_ptr<AdjustDataContainer> adjustDataContainer;
    std::shared_ptr<TowerDataContainer> towerDataContainer;
    std::shared_ptr<PetDataContainer> petDataContainer;

    std::string dataKeyDailyRewardTimer = "DailyRewardTimer";
    std::string dataKeyShopDailyRewardTimer = "ShopDailyRewardTimer";
    std::string dataKeySpecialOffer1Timer = "SpecialOffer1Timer";
    std::string dataKeySpecialOffer2Timer = "SpecialOffer2Timer";
    std::string noAdsCheckData = "noAdsPurchased";
    int interstitialActiveLevel = 5;

    // Points into the theme table, which this manager keeps alive.
    const ThemeData* activeThemeData = nullptr;

    // Call it after the tables are set: rows added later are not in the maps it builds, and a
    // second call would register the bus handlers again.
    void Initialize();
    void SetActiveThemeData();
    void LevelEnded(const EventArgsPtr& args);
    void RemoteConfigFetchCompleted(const EventArgsPtr& args);

    // Requires both the character information and the character upgrade table.
    float GetMinerMineSpeed() const;
    // Concerns Pet1 only: true while it is unhatched, with at least 65 of currency 2 and level 4
    // reached.
    bool GetPetCrackWaiting() const;
    // Takes over once Pet1 has hatched; false if the pet table or its row is missing.
    bool GetPetUpgradeWaiting() const;
    // True as soon as one character is both affordable and unlocked; it does not say which.
    bool GetCharacterUpdateWaiting() const;
};
