/*
 * Turns a tap on a star into a rating and the rate button into a review, a store page or a plain
 * close. Initialize must run after the star lists are filled, since it counts and wires them. The
 * review answers through callbacks, and each path that reaches the review or the store ends in
 * AfterRated, which stores the result and closes the panel.
 */
#include "game/ui/mainmenu/MmRateUsPanel.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleServices.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/ui/PanelFaces.h"
#include "platform/links/LinkOpener.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

void MmRateUsPanel::Awake() { _reviewManager = platform::review::DefaultService(); }

void MmRateUsPanel::Initialize() {
    PanelManager::Initialize();
    // The shortest list sets the count, so one index is valid in all three: 5 buttons, 5
    // animations and 3 stars give 3.
    _usableCount = static_cast<int>(std::min({startButtons.size(), punchAnim.size(), stars.size()}));
    if (_usableCount <= 0) return;
    for (int i = 0; i < _usableCount; ++i) {
        engine::Button* star = startButtons[static_cast<std::size_t>(i)];
        if (!star) continue;
        // Without this, a second Initialize would leave two handlers on each star.
        star->onClick.Clear();
        // The reference is tested when the tap comes, so a handler that outlives the panel does
        // nothing.
        star->onClick.Connect([self = engine::Ref<MmRateUsPanel>(this), i] {
            if (self) self->SetStart(i);
        });
    }
    // A default of 5 on a panel with 3 stars becomes 3.
    const int rate = std::clamp(defaultRate, 0, _usableCount);
    ApplyRate(rate);
    activeRate = rate;
    BindClick<&MmRateUsPanel::Disappear>(closeButton, this);
    BindClick<&MmRateUsPanel::RateButtonClick>(rateButton, this);
}

void MmRateUsPanel::Appear(const EventArgsPtr& eventArgs) {
    PanelManager::Appear(eventArgs);
    engine::PlayerPrefs::SetInt(PrefKeys::kLastCheckLevelRate, detail::SavedLevel() + 1);
    ApplyRate(5);
}

// Changes only the look, not activeRate. Stars below n are lit, and each passes a value 0.1 higher
// than the one before to its punch: for n = 3 these are 0, 0.1 and 0.2.
void MmRateUsPanel::ApplyRate(int n) {
    for (int i = 0; i < _usableCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const bool lit = i < n;
        Show(stars[at], lit);
        if (lit && punchAnim[at]) punchAnim[at]->Punch(0.1f * static_cast<float>(i));
    }
}

void MmRateUsPanel::SetStart(int index) {
    if (_usableCount <= 0) return;
    // Index 2 means 3 stars; an index past the end is cut to the last star.
    const int rate = std::min(index + 1, _usableCount);
    ApplyRate(rate);
    activeRate = rate;
}

void MmRateUsPanel::RateButtonClick() {
    if (activeRate < 4) {
        Disappear();
        return;
    }
    if (rateButton) rateButton->interactable = false;
    if (!_reviewManager) {
        base::LogError("[MmRateUsPanel] No review service: opening the store page.");
        OpenStorePage();
        AfterRated();
        return;
    }
    _reviewManager->RequestReviewFlow([self = engine::Ref<MmRateUsPanel>(this)](platform::review::ReviewRequestResult result) {
        if (!self) return;
        // An answer without a token counts as a failure even if it carries no error, since the
        // launch needs the token.
        if (result.error || !result.token) {
            base::LogWarning("[MmRateUsPanel] Review flow unavailable (" + result.error.value_or("no token") +
                             "): opening the store page.");
            self->OpenStorePage();
            self->AfterRated();
            return;
        }
        self->_playReviewInfo = result.token;
        self->_reviewManager->LaunchReviewFlow(*result.token, [self] {
            if (self) self->AfterRated();
        });
    });
}

void MmRateUsPanel::AfterRated() {
    // Stored before the close, so code that reacts to the closing already finds the rating done.
    engine::PlayerPrefs::SetInt(PrefKeys::kRateUSCompleted, 1);
    Disappear();
    if (rateButton) rateButton->interactable = true;
}

void MmRateUsPanel::OpenStorePage() {
    if (auto opener = platform::links::DefaultOpener())
        opener->OpenURL(StoreLink(_playerStoreID));
    else
        base::LogError("[MmRateUsPanel] No link opener for the store page.");
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
