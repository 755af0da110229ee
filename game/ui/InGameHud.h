#pragma once
// The level screen's user interface as the level scene is built with it: the
// head-up display (top bar with its wave strip, spawn cards, skill area, plus
// buttons, boss alert, red vignette, feedback banner) and the panels the flow
// opens. Every button a player presses is an engine::Button below these roots.
#include <span>
#include <vector>

#include "engine/GameObject.h"
#include "game/framework/GameEnums.h"

namespace Game::Scripts::QuarryRaiders::FightSystem {
class PlayerCardController;
}
namespace Game::Scripts::QuarryRaiders::Tutorial {
class InGameTutorialManager;
}

namespace Game::Scripts::QuarryRaiders::UI {

class InGamePanel;
class InGamePanelTopArea;
class InGameSkillArea;
class InGameBossAlertPanel;
class RedEffectUIController;
class WaveCompletedPanel;
class InGameChestOfferPanel;
class InGameAdsBreakPanel;
class InGameWinPanel;
class InGameLosePanel;
class InGameUnlockItemPanel;
class InGamePausedGame;
struct PanelContent;
class InGameOfferPanelController;
namespace InGame {
class WaveInfoProgressController;
class InGameTextFeedBackArea;
class InGamePlusButton;
}  // namespace InGame

struct InGameHud {
    InGamePanel* panel = nullptr;
    InGamePanelTopArea* topArea = nullptr;
    InGame::WaveInfoProgressController* waveStrip = nullptr;
    InGameSkillArea* skillArea = nullptr;
    InGameBossAlertPanel* bossAlert = nullptr;
    RedEffectUIController* redEffect = nullptr;
    InGame::InGameTextFeedBackArea* feedback = nullptr;
    std::vector<InGame::InGamePlusButton*> plusButtons;
    std::vector<FightSystem::PlayerCardController*> cards;
};

// The display under `parent`, with one spawn card per type, in order.
InGameHud BuildInGameHud(engine::Transform* parent, std::span<const FightSystem::CharacterType> cardTypes);

struct LevelPanels {
    WaveCompletedPanel* waveCompleted = nullptr;
    InGameChestOfferPanel* chestOffer = nullptr;
    InGameAdsBreakPanel* adsBreak = nullptr;
    InGameWinPanel* win = nullptr;
    InGameLosePanel* lose = nullptr;
    InGameUnlockItemPanel* unlockItem = nullptr;
    InGamePausedGame* pausedGame = nullptr;  // nothing opens it yet
    InGameOfferPanelController* offerController = nullptr;
    Tutorial::InGameTutorialManager* tutorialManager = nullptr;
    engine::Transform* tutorials = nullptr;  // the level's tutorials are built here
};

// The panels under `parent`, each hidden until the flow opens it; the result
// panels' reward shows come from `content`.
LevelPanels BuildLevelPanels(engine::Transform* parent, const PanelContent& content);

}  // namespace Game::Scripts::QuarryRaiders::UI
