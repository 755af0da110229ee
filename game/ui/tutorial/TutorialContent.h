#pragma once
// The authored tutorial lists (content/tutorials.json): per scene (the level,
// the main menu), the
// tutorials in priority order with their onboarding step, completion name,
// re-use flag, what they press and their stages; and the pet story's egg
// markers and pages. The target levels are the onboarding table's.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/framework/GameEnums.h"
#include "game/ui/tutorial/TutorialPrefabs.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

enum class TutorialKind {
    InGameLevel0Tutorial,
    InGameLevel1Tutorial,
    InGameUseCharacterTutorial,
    InGamePetTutorial,
    MainMenuLevel1Tutorial,
    MainMenuLevel4UpgradeTutorial,
    MainMenuPetTutorial,
    MainMenuShopTutorial,
    MainMenuStatsTutorial,
    MainMenuDailyTutorial,
};
constexpr auto EnumNames(TutorialKind) {
    return base::SequentialNames<TutorialKind>("InGameLevel0Tutorial", "InGameLevel1Tutorial",
                                               "InGameUseCharacterTutorial", "InGamePetTutorial",
                                               "MainMenuLevel1Tutorial", "MainMenuLevel4UpgradeTutorial",
                                               "MainMenuPetTutorial", "MainMenuShopTutorial", "MainMenuStatsTutorial",
                                               "MainMenuDailyTutorial");
}

struct TutorialRow {
    TutorialKind kind = TutorialKind::InGameLevel0Tutorial;
    std::string tutorialName;
    FightSystem::OnBoardingType onBoardingType{};
    bool reUseAble = false;
    // The spawn card a card-buying tutorial presses; the booster the booster tutorial fires.
    FightSystem::CharacterType card = FightSystem::CharacterType::BlueMelee;
    FightSystem::BoosterType booster = FightSystem::BoosterType::TurretBooster;
    // The tower tutorial waits for a lost level.
    bool checkLose = true;
    std::vector<StageLayout> stages;
};

struct PetStoryLayout {
    engine::Vector3 eggStart;     // where the egg falls from
    engine::Vector3 landing;      // jumpTransform1
    engine::Vector3 jumpTarget;   // jumpTransform2
    engine::Vector3 jumpScale{1.0f, 1.0f, 1.0f};  // the egg's scale at the jump target
    std::vector<std::string> pages;  // localization keys, one per story page
};

struct TutorialContent {
    std::vector<TutorialRow> inGame;
    std::vector<TutorialRow> mainMenu;
    PetStoryLayout petStory;

    static std::shared_ptr<TutorialContent> FromJson(const nlohmann::ordered_json& j);
};

class TutorialBase;

// Gives `tutorial` the row's name, step, re-use flag and stages (built under
// it), and leaves its object inactive until the tutorial starts.
void ApplyRow(TutorialBase& tutorial, const TutorialRow& row);

// A tutorial of type T for `row` under `holder`.
template <typename T>
T* BuildTutorial(engine::Transform* holder, const TutorialRow& row) {
    auto* tutorial = engine::GameObject::Create(row.tutorialName, holder)->template AddComponent<T>();
    ApplyRow(*tutorial, row);
    return tutorial;
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
