#pragma once
// The level scene's panels that the flow opens. Their full faces (the booster
// card deal, the chest offer cards, the advertisement countdown, the rewards
// of the result panels, the unlocked fighter) are not in the game yet: each
// visible panel has one continue button that does what the full panel does
// at its end, so a level can be played from its start to its end.
#include "engine/Component.h"
#include "game/battle/LevelViews.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

namespace engine {
class Button;
}

namespace Game::Scripts::QuarryRaiders {
class GameFlowManager;
}

namespace Game::Scripts::QuarryRaiders::UI {

// After an ordinary wave: continue asks the flow for the next wave.
class WaveCompletedPanel : public PanelManager, public IInitializable {
public:
    engine::Button* nextWaveButton = nullptr;
    GameFlowManager* _gameFlowManager = nullptr;

    void Initialize() override;
    void NextWaveButtonClicked();
};

// After the chest-offer wave: continue asks the flow for the next wave.
class InGameChestOfferPanel : public PanelManager, public IInitializable, public IInGameChestOfferPanel {
public:
    engine::Button* continueButton = nullptr;
    GameFlowManager* _gameFlowManager = nullptr;

    void Initialize() override;
    void OpenInGameChestOfferPanel() override;
    void OnNoThanksButtonClick();
};

// The advertisement break between waves: the next wave starts at once and the
// "wave_end" interstitial is asked for (its own caps decide whether one shows).
class InGameAdsBreakPanel : public PanelManager, public IInitializable, public IInGameAdsBreakPanel {
public:
    void Initialize() override { PanelManager::Initialize(); }
    void OpenAdsBreakPanel() override;
};

// A result panel: continue returns to the main menu, once.
class InGameResultPanel : public PanelManager, public IInitializable {
public:
    engine::Button* continueButton = nullptr;
    GameFlowManager* _gameFlowManager = nullptr;

    void Initialize() override;
    void ContinueButtonClicked();
};

// The won level.
class InGameWinPanel : public InGameResultPanel {};

// The lost level.
class InGameLosePanel : public InGameResultPanel {};

// A fighter unlocked at this level, shown before play: continue starts the level, once.
class InGameUnlockItemPanel : public PanelManager, public IInGameUnlockItemPanel {
public:
    engine::Button* continueButton = nullptr;
    GameFlowManager* gameFlowManager = nullptr;
    bool continueButtonClicked = false;

    void Awake() override;
    void OpenUnlockCard(const CharacterCardData& characterCardData) override;
    void OnContinueButtonClick();
};

// Opens the in-level shop and skip-ticket offer; neither is in the game yet.
class InGameOfferPanelController : public engine::Component {
public:
    bool timePaused = false;
    bool blockInGameOfferPanel = false;

    void OpenOfferPanel(FightSystem::InGameOfferPanelType) {}
};

}  // namespace Game::Scripts::QuarryRaiders::UI

namespace Game::Scripts::QuarryRaiders::Tutorial {

// The level's tutorials are not in the game yet: none is ever due.
class InGameTutorialManager : public engine::Component, public IInGameTutorialManager {
public:
    bool CheckTutorial() override { return false; }
};

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
