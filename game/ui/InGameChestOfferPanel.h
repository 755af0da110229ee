#pragma once
// After the chest-offer wave, once the falling chest has burst: three offer
// cards, each claimed on its own terms. The third claim swaps no-thanks for
// continue and closes the panel by itself; no-thanks closes it almost at once.
// Closing asks the level flow for the next wave, once per opening, on
// unscaled time (so it also closes over a paused level).
#include <vector>

#include "engine/tween/Tween.h"
#include "game/battle/LevelViews.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

class PunchAnim;
namespace engine {
class Button;
}

namespace Game::Scripts::QuarryRaiders {
class GameFlowManager;
namespace ChestOffer {
class InGameOfferCardController;
}
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::UI {

class InGameChestOfferPanel : public PanelManager, public IInitializable, public IInGameChestOfferPanel {
public:
    static constexpr int kClaimsToClose = 3;
    static constexpr float kCloseDelay = 0.5f;
    static constexpr float kNoThanksDelayAdd = -0.45f;
    static constexpr float kAllClaimedDelayAdd = 0.75f;

    std::vector<ChestOffer::InGameOfferCardController*> inGameOfferCardControllers;
    engine::Button* noThanksButton = nullptr;
    engine::Button* continueButton = nullptr;
    PunchAnim* continueButtonPunchAnim = nullptr;
    GameFlowManager* _gameFlowManager = nullptr;
    int _claimedCount = 0;
    bool _closeStart = false;
    engine::Tween _tween;

    void Initialize() override;
    void OpenInGameChestOfferPanel() override;
    void ClaimAction();
    void OnNoThanksButtonClick() { CloseAction(kNoThanksDelayAdd); }
    void CloseAction(float delayAdd);
};

}  // namespace Game::Scripts::QuarryRaiders::UI
