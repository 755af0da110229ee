#pragma once
// Between two waves, when an interstitial is due: a short countdown, with a
// purchase offer that ends the break at once when it brings no-ads, then the
// next wave and the "wave_end" interstitial. The pause panel is a between-waves
// panel that continues with the next wave; nothing in the game opens it yet.
#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/battle/LevelViews.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

class IAPUIObject;
class PunchAnim;
namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI {

class InGamePausedGame;

class InGameAdsBreakPanel : public PanelManager, public IInitializable, public IInGameAdsBreakPanel {
public:
    static constexpr int kCountFrom = 3;
    static constexpr float kStepSeconds = 1.0f;           // with the wait timer on
    static constexpr float kShortStepSeconds = 0.5f;      // with it off
    static constexpr const char* kInterstitialPlacement = "wave_end";

    engine::Button* offerButton = nullptr;
    IAPUIObject* iAPUIObject = nullptr;
    engine::Text* timerText = nullptr;
    engine::GameObject* bundle = nullptr;
    bool active = false;
    PunchAnim* punchAnim = nullptr;
    bool aDBreakPanelWaitTimerEnabled = true;
    engine::Sequence _timerTween;
    InGamePausedGame* _inGamePausedGame = nullptr;

    void Initialize() override;
    void OpenAdsBreakPanel() override;
    // Counts down from 3 and then goes on to the next wave with the interstitial.
    void StartCountdown();
    // Stops the countdown and starts the purchase of the offer's product; the
    // break then waits for the purchase's outcome.
    void OfferButtonClick();
    void ContinueButtonClick();
    void OnIAPPurchased(const EventArgsPtr& args);
    void IAPPurchasedFailed(const EventArgsPtr& args);

    // True from the offer tap until the purchase's outcome is known.
    bool WaitingForPurchase() const { return _purchaseStarted; }

private:
    void EndBreak(bool showInterstitial);
    bool _purchaseStarted = false;
};

class InGamePausedGame : public PanelManager, public IInitializable {
public:
    engine::Button* continueButton = nullptr;
    engine::GameObject* bundle = nullptr;
    bool active = false;

    void Awake() override;
    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void OnIAPPurchased(const EventArgsPtr& args);
    void OnContinueButtonClick();
};

}  // namespace Game::Scripts::QuarryRaiders::UI
