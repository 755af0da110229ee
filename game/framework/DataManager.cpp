/*
 * Prepares the loaded tables for lookup, keeps the active theme current and works out the menu
 * indicators. Initialize builds the maps first, picks the theme, and only then subscribes to the
 * bus, where LevelEnded later picks the theme again. The indicator methods cache nothing: they
 * compare PlayerPrefs with table rows at the moment of the call, so they follow currency and level
 * changes without an event.
 */
#include "game/framework/DataManager.h"

#include <limits>
#include <utility>

#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/framework/data/EnemyThemeSkinDataContainer.h"
#include "game/framework/data/LevelListDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/framework/data/PetDataContainer.h"
#include "game/framework/data/RcKeyContainer.h"
#include "game/framework/data/SpriteDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"

using namespace Game::Scripts::QuarryRaiders::FightSystem;
using engine::PlayerPrefs;

// Needs MainManager::Instance and its eventManager to be set. Tables that are null are skipped,
// but a repeated key in one throws and ends start-up before anything is subscribed or the level is
// written.
void DataManager::Initialize() {
    if (characterCardDataContainer) characterCardDataContainer->Initialize();
    if (characterInformationDataContainer) characterInformationDataContainer->Initialize();
    if (spriteDataContainer) spriteDataContainer->BuildMap();
    if (enemyThemeSkinDataContainer) enemyThemeSkinDataContainer->Initialize();
    if (boosterDataContainer) boosterDataContainer->Initialize();
    if (rcKeyContainer) rcKeyContainer->Initialize();
    SetActiveThemeData();

    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::LevelEnded, EventHandler::Of<&DataManager::LevelEnded>(this), false);
    bus.Register(EventTypes::RemoteConfigFetchCompleted, EventHandler::Of<&DataManager::RemoteConfigFetchCompleted>(this),
                 false);

    if (levelListDataContainer && levelListDataContainer->testLevelMode)
        PlayerPrefs::SetInt(PrefKeys::kLevel, levelListDataContainer->targetTestLevel - 1);
}

// Takes the address of a row inside the table, so call this again after replacing
// themeDataContainer or changing its rows; otherwise the pointer can dangle.
void DataManager::SetActiveThemeData() {
    activeThemeData = themeDataContainer ? &themeDataContainer->GetActiveTheme() : nullptr;
}

void DataManager::LevelEnded(const EventArgsPtr&) { SetActiveThemeData(); }

void DataManager::RemoteConfigFetchCompleted(const EventArgsPtr&) {}

// Unlike Initialize, this does not check for null: both character tables must be set and the
// information map built. Base damage 4 with three upgrades of 0.5 gives 5.5.
float DataManager::GetMinerMineSpeed() const {
    return characterInformationDataContainer->GetCharacterInformation(CharacterType::Miner1).attackDamage +
           characterUpgradeDataContainer->GetCharacterUpgradeData(static_cast<CharacterType>(0)).GetTotalAddDamage();
}

bool DataManager::GetPetCrackWaiting() const {
    return PlayerPrefs::GetInt(PrefKeys::PetCrackCompleted(PetType::Pet1), 0) == 0 &&
           PlayerPrefs::GetInt(PrefKeys::Currency(2), 0) >= 65 && PlayerPrefs::GetInt(PrefKeys::kLevel, 0) >= 4;
}

bool DataManager::GetPetUpgradeWaiting() const {
    // Only a hatched pet can be upgraded, so the stored flag must be exactly 1.
    if (PlayerPrefs::GetInt(PrefKeys::PetCrackCompleted(PetType::Pet1), 0) != 1) return false;
    const PetData* pet = petDataContainer ? petDataContainer->GetPetData(PetType::Pet1) : nullptr;
    if (!pet) return false;
    return PlayerPrefs::GetInt(PrefKeys::Currency(2), 0) >= pet->GetUpgradeCost();
}

bool DataManager::GetCharacterUpdateWaiting() const {
    const int green = PlayerPrefs::GetInt(PrefKeys::Currency(1), 0);
    const int level = PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
    // Reads the upgrade table without a null check, so that table is required, while a missing
    // onboarding table merely leaves the four later characters locked.
    auto price = [&](CharacterType type) {
        return characterUpgradeDataContainer->GetCharacterUpgradeData(type).GetPurchaseValues();
    };
    auto unlockLevel = [&](OnBoardingType type) {
        const OnBoardingData* row = onBoardingDataContainer ? onBoardingDataContainer->GetOnBoardingData(type) : nullptr;
        // A step missing from the table never unlocks its character.
        return row ? row->targetLevel : std::numeric_limits<int>::max();
    };
    // The melee has no unlock level, so its price alone decides.
    if (green >= price(CharacterType::BlueMelee)) return true;
    const std::pair<CharacterType, OnBoardingType> unlockable[] = {
        {CharacterType::BlueWarrior, OnBoardingType::WarriorCharacterUnlock},
        {CharacterType::BlueArcher, OnBoardingType::ArcherCharacterUnlock},
        {CharacterType::BlueTank, OnBoardingType::TankCharacterUnlock},
        {CharacterType::BlueWizard, OnBoardingType::WizardCharacterUnlock},
    };
    // One character must pass both tests itself: with 50 green at level 4, a warrior costing 50
    // and unlocking at 5 does not count.
    for (const auto& [character, onBoarding] : unlockable)
        if (green >= price(character) && level >= unlockLevel(onBoarding)) return true;
    return false;
}
