/*
 * Runs the popups' opening and closing: an opening stores the caller's action and re-arms the
 * button, and a press runs the action and then hides the popup. The story popup adds page
 * selection and a delayed continue button.
 */
#include "game/ui/tutorial/TutorialPopups.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/framework/PunchAnim.h"

namespace Game::Scripts::QuarryRaiders::UI {

void ContinuePopup::Awake() {
    if (continueButton) continueButton->onClick.Connect([this] { OnContinueButtonClick(); });
}

void ContinuePopup::OnContinueButtonClick() {
    if (_continueButtonClicked) return;
    // Set before the action runs, so a press that arrives from within the action is ignored.
    _continueButtonClicked = true;
    if (_continueButtonClickAction) _continueButtonClickAction();
    Disappear();
}

void ContinuePopup::Open(std::function<void()> continueButtonClickAction) {
    _continueButtonClicked = false;
    _continueButtonClickAction = std::move(continueButtonClickAction);
    Appear(nullptr);
}

void OnBoardingUI::OpenAction(std::function<void()> continueButtonClickAction) {
    Open(std::move(continueButtonClickAction));
}

void StoryUI::OpenAction(std::function<void()> continueButtonClickAction, int storyIndex) {
    for (auto* page : storyPages)
        if (page) page->SetActive(false);
    if (!storyPages.empty()) {
        const int count = static_cast<int>(storyPages.size());
        // The second modulo keeps negative indices in range: with 3 pages, 4 gives page 1 and -1
        // gives page 2.
        if (auto* page = storyPages[static_cast<std::size_t>(((storyIndex % count) + count) % count)]) page->SetActive(true);
    }

    Open(std::move(continueButtonClickAction));
    if (panelPunchAnim) panelPunchAnim->Punch();

    if (continueButton) continueButton->gameObject()->SetActive(false);
    // Without this, an earlier opening's timer would reveal the button too soon. The link below
    // ends the timer with the popup, whose `this` it captures.
    _waitTween.Kill();
    _waitTween = engine::Tweens::DelayedCall(
                     kContinueRevealSeconds,
                     [this] {
                         if (continueButtonPunchAnim) continueButtonPunchAnim->Punch();
                         if (continueButton) continueButton->gameObject()->SetActive(true);
                     },
                     engine::Clock::Unscaled)
                     .SetLink(engine::Ref<StoryUI>(this));
}

}  // namespace Game::Scripts::QuarryRaiders::UI
