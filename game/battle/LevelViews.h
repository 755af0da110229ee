#pragma once
// What the level's flow and waves show and open. The head-up display and the
// level's panels live above the battle (game/ui) and implement these; the
// level scene's builder hands them over. Panels that are only shown are
// reached as plain PanelManager.
#include <string>

#include "game/framework/data/LevelData.h"

struct CharacterCardData;

namespace Game::Scripts::QuarryRaiders {

// The top bar: wave counter and strip, progress bar, enemies left, tower health.
class IInGamePanelTopArea {
public:
    virtual ~IInGamePanelTopArea() = default;
    virtual void SetProgressText(const std::string& text) = 0;
    virtual void SetWaveProgressBar(float fraction) = 0;
    virtual void SetActiveEnemyText(const std::string& text) = 0;
    virtual void SetHealthText(const std::string& text) = 0;
    // The next wave brings a boss: the end of the progress bar shows it.
    virtual void SetBossWaveInfo() = 0;
    virtual void OpenTopArea() = 0;
    // Builds the wave strip for the level's waves.
    virtual void SetWaveProgress(const Level::CreatedLevelData& levelData) = 0;
};

// The head-up display root.
class IInGamePanel {
public:
    virtual ~IInGamePanel() = default;
    // Null when the display has no top bar.
    virtual IInGamePanelTopArea* TopArea() = 0;
};

class IInGameUnlockItemPanel {
public:
    virtual ~IInGameUnlockItemPanel() = default;
    virtual void OpenUnlockCard(const CharacterCardData& characterCardData) = 0;
};

class IInGameChestOfferPanel {
public:
    virtual ~IInGameChestOfferPanel() = default;
    virtual void OpenInGameChestOfferPanel() = 0;
};

class IInGameAdsBreakPanel {
public:
    virtual ~IInGameAdsBreakPanel() = default;
    virtual void OpenAdsBreakPanel() = 0;
};

class IInGameTutorialManager {
public:
    virtual ~IInGameTutorialManager() = default;
    // True when a tutorial of the saved level has started and takes over the start of play.
    virtual bool CheckTutorial() = 0;
};

}  // namespace Game::Scripts::QuarryRaiders
