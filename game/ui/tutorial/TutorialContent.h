#pragma once
// The authored tutorial lists (content/tutorials.json): per scene, the
// tutorials in priority order with their onboarding step, completion name,
// re-use flag, what they press and their stages; and the pet story's egg
// markers and pages. The target levels are the onboarding table's.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/EnumNames.h"
#include "engine/Math.h"
#include "game/framework/GameEnums.h"
#include "game/ui/tutorial/TutorialPrefabs.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

enum class TutorialKind { InGameLevel0Tutorial, InGameLevel1Tutorial, InGameUseCharacterTutorial, InGamePetTutorial };
constexpr auto EnumNames(TutorialKind) {
    return base::SequentialNames<TutorialKind>("InGameLevel0Tutorial", "InGameLevel1Tutorial",
                                               "InGameUseCharacterTutorial", "InGamePetTutorial");
}

struct TutorialRow {
    TutorialKind kind = TutorialKind::InGameLevel0Tutorial;
    std::string tutorialName;
    FightSystem::OnBoardingType onBoardingType{};
    bool reUseAble = false;
    // The spawn card a card-buying tutorial presses; the booster the booster tutorial fires.
    FightSystem::CharacterType card = FightSystem::CharacterType::BlueMelee;
    FightSystem::BoosterType booster = FightSystem::BoosterType::TurretBooster;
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
    PetStoryLayout petStory;

    static std::shared_ptr<TutorialContent> FromJson(const nlohmann::ordered_json& j);
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
