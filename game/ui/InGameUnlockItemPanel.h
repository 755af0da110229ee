#pragma once
// A fighter unlocked at this level, shown before play begins: its skin, its
// name and a burst of confetti. Continue starts the level, once however often
// it is tapped.
#include <string>

#include "game/battle/LevelViews.h"
#include "game/framework/PanelManager.h"

namespace engine {
class Button;
class ParticleBurst;
class SkeletonGraphic;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {
class GameFlowManager;
}

namespace Game::Scripts::QuarryRaiders::UI {

class InGameUnlockItemPanel : public PanelManager, public IInGameUnlockItemPanel {
public:
    static constexpr float kConfettiDelay = 0.3f;

    engine::SkeletonGraphic* characterSkeletonGraphic = nullptr;
    engine::Button* continueButton = nullptr;
    engine::Text* characterNameText = nullptr;
    engine::ParticleBurst* confettiImage = nullptr;
    GameFlowManager* gameFlowManager = nullptr;
    bool continueButtonClicked = false;
    bool called = false;

    void Awake() override;
    void OpenUnlockCard(const CharacterCardData& characterCardData) override;
    // Without a skeletal picture the picture stays as it is.
    void ChangeSkin(const std::string& skinName);
    void UpdateText(const CharacterCardData& characterCardData);
    void ConfettiPlay();
    void OnContinueButtonClick();
};

}  // namespace Game::Scripts::QuarryRaiders::UI
