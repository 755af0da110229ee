#pragma once
// The tutorials of the level scene. Each takes over the start of play from the
// level's flow: it puts the first miner to work and raises LevelStart itself
// when its story allows. Gold is set outright before each purchase a stage
// leads to, so the purchase succeeds whatever the player had.
#include "engine/tween/Tween.h"
#include "game/framework/GameEnums.h"
#include "game/ui/tutorial/TutorialBase.h"

namespace Game::Scripts::QuarryRaiders {
class GameFlowManager;
class TowerController;
namespace Level {
class PlayerMinersManager;
}
namespace Pet {
class PetController;
}
namespace FightSystem {
class PlayerCardController;
class TeamBoosterManager;
}
namespace UI {
class InGamePanel;
class StoryUI;
class PetTutorialObjectController;
}  // namespace UI
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::Tutorial {

class InGameTutorialManager;

// What every level tutorial is given by the level scene.
class InGameTutorial : public TutorialBase {
public:
    InGameTutorialManager* inGameTutorialManager = nullptr;
    Level::PlayerMinersManager* playerMinersManager = nullptr;
    UI::InGamePanel* inGamePanel = nullptr;

protected:
    void ForceMinerAdd(bool withMusic) const;
    void ShowSettingsButton() const;
    static void SetGold(int value) { SetBalance(0, value); }
    static void SetTimeScale(float scale);
    // A card stage's press: the battle goes on, the card buys and spawns its
    // fighter (the gold set at the stage's opening pays for it), the stage closes.
    void BuyCard(FightSystem::PlayerCardController* card, int stage);
};

// The first level: buy a miner, then a fighter card. Stores no completion, so a
// replay of the first level runs it again.
class InGameLevel0Tutorial : public InGameTutorial {
public:
    static constexpr int kStartGold = 130;
    static constexpr int kGoldAfterMiner = 30;
    static constexpr int kCardStageGold = 40;
    static constexpr float kCardStageDelay = 1.1f;

    FightSystem::PlayerCardController* playerCardController = nullptr;

    void TutorialStart() override;
    void Stage0ButtonClick();
    void Stage1Open();
    void Stage1ButtonClick();
};

// Fire a booster: the player's stock of it is raised to two, and boosters stay
// off until the stage's press fires one.
class InGameLevel1Tutorial : public InGameTutorial {
public:
    static constexpr int kStartGold = 100;
    static constexpr int kBoosterStock = 2;
    static constexpr float kStageDelay = 2.0f;

    FightSystem::BoosterType targetBoosterType = FightSystem::BoosterType::TurretBooster;
    FightSystem::TeamBoosterManager* teamBoosterManager = nullptr;

    void TutorialStart() override;
    void Stage0Open();
    void Stage0ButtonClick();
};

// Buy a newly unlocked fighter: the gold is its price plus what remains after.
class InGameUseCharacterTutorial : public InGameTutorial {
public:
    static constexpr int kGoldLeft = 120;
    static constexpr float kStageDelay = 0.25f;

    FightSystem::PlayerCardController* playerCardController = nullptr;

    void TutorialStart() override;
    void Stage0Open();
    void Stage0ButtonClick();
};

// The pet's story: the egg falls, two story pages, the tower steps aside and the
// pet joins; after the won level a last page comes before the win panel. Uses no
// stage and no overlay; stores no completion.
class InGamePetTutorial : public InGameTutorial {
public:
    static constexpr float kTowerShift = -20.0f;
    static constexpr float kTowerMoveSeconds = 3.0f;
    static constexpr float kSecondPageDelay = 1.5f;

    UI::PetTutorialObjectController* petTutorialObjectController = nullptr;
    UI::StoryUI* storyUI = nullptr;
    Pet::PetController* petController = nullptr;
    TowerController* _towerController = nullptr;
    GameFlowManager* _gameFlowManager = nullptr;

    void TutorialStart() override;
    void Step1();
    void Step2();
    void Step3();
    void LevelWon();

private:
    engine::Tween _towerTween;
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
