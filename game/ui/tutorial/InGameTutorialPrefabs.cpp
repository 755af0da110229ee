/*
 * Turns the authored rows of a level into tutorial objects and fills the manager's list with them
 * in row order. For each row the kind selects a concrete type, MakeTutorial sets the references
 * all level tutorials share, and the case adds what that type alone needs, such as a card, the
 * booster manager or the pet's egg. The manager and the holder have to exist before the call,
 * since both are used without a null check.
 */
#include "game/ui/tutorial/InGameTutorialPrefabs.h"

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/battle/PlayerCardController.h"
#include "game/ui/tutorial/InGameTutorialManager.h"
#include "game/ui/tutorial/InGameTutorials.h"
#include "game/ui/tutorial/PetTutorialObjectController.h"
#include "game/ui/tutorial/TutorialPopups.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

namespace {

using engine::GameObject;
using engine::Transform;

// Searches the scene's cards in order and returns the first non-null one whose type matches the
// row. The null result is a valid value for the tutorials: BuyCard then skips the purchase but
// still closes the stage and lets time run.
FightSystem::PlayerCardController* CardOf(const InGameTutorialScene& scene, const TutorialRow& row) {
    for (auto* card : scene.cards)
        if (card && card->characterType == row.card) return card;
    base::LogError("[InGameTutorials] " + row.tutorialName + ": the level has no " + base::EnumName(row.card) +
                   " card to press.");
    return nullptr;
}

Transform* Point(const std::string& name, Transform* parent, engine::Vector3 position) {
    auto* point = &GameObject::Create(name, parent)->transform();
    point->position(position);
    return point;
}

// Builds the egg's hierarchy under the tutorial: two jump points, the shadow and a mover that
// carries the picture. Mover and picture are separate transforms, so the egg can travel and change
// its scale independently.
UI::PetTutorialObjectController* BuildEgg(Transform* parent, const PetStoryLayout& layout) {
    auto* object = GameObject::Create("PetTutorialEgg", parent);
    auto* egg = object->AddComponent<UI::PetTutorialObjectController>();
    auto* own = &object->transform();
    egg->jumpTransform1 = Point("JumpPoint1", own, layout.landing);
    egg->jumpTransform2 = Point("JumpPoint2", own, layout.jumpTarget);
    egg->jumpTransform2->localScale(layout.jumpScale);
    auto* shadow = GameObject::Create("EggShadow", own);
    shadow->AddComponent<engine::Image>();
    egg->shadowTransform = &shadow->transform();
    egg->eggParentTransform = Point("EggMover", own, layout.eggStart);
    auto* picture = GameObject::Create("Egg", egg->eggParentTransform);
    picture->AddComponent<engine::Image>();
    egg->eggTransform = &picture->transform();
    // At zero scale the picture stays invisible even when the object is active, until something
    // scales it up.
    egg->eggTransform->localScale(engine::Vector3::zero());
    object->SetActive(false);
    return egg;
}

// T has to derive from InGameTutorial, whose three scene references are filled in here; the fields
// of the concrete type are left to the caller.
template <typename T>
T* MakeTutorial(const InGameTutorialScene& scene, const TutorialRow& row) {
    auto* tutorial = BuildTutorial<T>(scene.tutorials, row);
    tutorial->inGameTutorialManager = scene.manager;
    tutorial->playerMinersManager = scene.minersManager;
    tutorial->inGamePanel = scene.inGamePanel;
    return tutorial;
}

}  // namespace

void BuildInGameTutorials(const InGameTutorialScene& scene, const TutorialContent& content) {
    // Created at the first pet row and reused by later ones, so a level without such a row builds
    // no story pages.
    UI::StoryUI* story = nullptr;
    for (const auto& row : content.inGame) {
        TutorialBase* made = nullptr;
        switch (row.kind) {
        case TutorialKind::InGameLevel0Tutorial: {
            auto* t = MakeTutorial<InGameLevel0Tutorial>(scene, row);
            t->playerCardController = CardOf(scene, row);
            made = t;
            break;
        }
        case TutorialKind::InGameLevel1Tutorial: {
            auto* t = MakeTutorial<InGameLevel1Tutorial>(scene, row);
            t->targetBoosterType = row.booster;
            t->teamBoosterManager = scene.teamBoosterManager;
            made = t;
            break;
        }
        case TutorialKind::InGameUseCharacterTutorial: {
            auto* t = MakeTutorial<InGameUseCharacterTutorial>(scene, row);
            t->playerCardController = CardOf(scene, row);
            made = t;
            break;
        }
        case TutorialKind::InGamePetTutorial: {
            auto* t = MakeTutorial<InGamePetTutorial>(scene, row);
            // Over the overlay and everything before it.
            if (!story) story = BuildStoryUI(scene.tutorials, content.petStory.pages);
            t->storyUI = story;
            // Unlike the story, the egg belongs to one tutorial and is parented to it.
            t->petTutorialObjectController = BuildEgg(&t->transform(), content.petStory);
            t->petController = scene.pet;
            t->_towerController = scene.tower;
            t->_gameFlowManager = scene.gameFlow;
            made = t;
            break;
        }
        default:
            base::LogError("[InGameTutorials] " + row.tutorialName + " is a main-menu tutorial; not built in a level.");
            break;
        }
        // A row of another scene's kind leaves made null and adds no entry, so list positions can
        // differ from row positions.
        if (made) scene.manager->tutorials.push_back(made);
    }
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
