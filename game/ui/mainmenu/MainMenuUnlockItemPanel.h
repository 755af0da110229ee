#pragma once
// The main menu's celebration card: a newly unlocked item's picture, its
// localized name and a burst of confetti (once per main-menu visit), until the
// player continues. A card without pictures shows none.
#include <functional>
#include <string>
#include <vector>

#include "game/framework/GameEnums.h"
#include "game/ui/tutorial/TutorialPopups.h"

namespace engine {
class GameObject;
class ParticleBurst;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI {

class MainMenuUnlockItemPanel : public ContinuePopup {
public:
    static constexpr float kConfettiDelay = 0.3f;

    engine::Text* unlockNameText = nullptr;
    engine::ParticleBurst* confettiImage = nullptr;
    std::vector<engine::GameObject*> openObjects;  // one picture per unlock type, in value order
    bool _called = false;

    void OpenUnlockCard(FightSystem::MainMenuUnlockObjectType objectType, const std::string& unlockName,
                        std::function<void()> continueButtonClickAction);
    void UpdateText(const std::string& unlockName);
    void ConfettiPlay();
};

}  // namespace Game::Scripts::QuarryRaiders::UI
