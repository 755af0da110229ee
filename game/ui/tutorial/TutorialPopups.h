#pragma once
// The two small popups of the tutorials and the pet panel. Each has one
// continue button that counts once per opening: the callback given at the
// opening runs first, then the popup fades out, and further taps do nothing.
// Neither is started by the scene's start pass: the scene sets their canvas
// group itself.
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/framework/PanelManager.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class PunchAnim;

namespace Game::Scripts::QuarryRaiders::UI {

class ContinuePopup : public PanelManager {
public:
    engine::Button* continueButton = nullptr;
    bool _continueButtonClicked = false;
    std::function<void()> _continueButtonClickAction;

    // Binds the continue button.
    void Awake() override;
    void OnContinueButtonClick();

protected:
    // A new opening: the press counts again and runs `continueButtonClickAction`.
    void Open(std::function<void()> continueButtonClickAction);
};

// One page with a continue button.
class OnBoardingUI : public ContinuePopup {
public:
    void OpenAction(std::function<void()> continueButtonClickAction);
};

// Story pages; the continue button shows up 1 s (unscaled) after each opening.
class StoryUI : public ContinuePopup {
public:
    static constexpr float kContinueRevealSeconds = 1.0f;

    PunchAnim* continueButtonPunchAnim = nullptr;
    std::vector<engine::GameObject*> storyPages;
    PunchAnim* panelPunchAnim = nullptr;
    engine::Tween _waitTween;

    // Shows page `storyIndex` modulo the page count (none without pages). A
    // second opening within the second replaces the first one's reveal.
    void OpenAction(std::function<void()> continueButtonClickAction, int storyIndex);
};

}  // namespace Game::Scripts::QuarryRaiders::UI
