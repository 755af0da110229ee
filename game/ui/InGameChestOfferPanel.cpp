/*
 * Deals offer cards into the panel, counts the claims and closes it after a delay. Claims and the
 * no-thanks button both end in CloseAction, which lets only the first request of an opening
 * through and then asks the level flow for the next wave.
 */
#include "game/ui/InGameChestOfferPanel.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleBurst.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/PunchAnim.h"
#include "game/ui/InGameOfferCardController.h"
#include "game/ui/RewardShowPanel.h"

namespace Game::Scripts::QuarryRaiders::UI {

void InGameChestOfferPanel::Initialize() {
    PanelManager::Initialize();
    BindClick<&InGameChestOfferPanel::OnNoThanksButtonClick>(noThanksButton, this);
    BindClick<&InGameChestOfferPanel::OnNoThanksButtonClick>(continueButton, this);
}

void InGameChestOfferPanel::OpenInGameChestOfferPanel() {
    _closeStart = false;
    _tween.Kill();
    _claimedCount = 0;
    auto* boosters = FightSystem::TeamBoosterManager::Instance;
    const auto types = boosters ? boosters->GetOfferCardTypes() : std::vector<FightSystem::InGameOfferCardType>{};
    // Stops at the shorter list, so surplus cards keep what they showed before; empty card slots
    // are skipped.
    for (std::size_t i = 0; i < inGameOfferCardControllers.size() && i < types.size(); ++i)
        if (auto* card = inGameOfferCardControllers[i]) card->SetCard(types[i]);
    Appear();
}

void InGameChestOfferPanel::ClaimAction() {
    ++_claimedCount;
    // Tests for exactly the third claim, so the button swap and the closing run once per opening.
    if (_claimedCount != kClaimsToClose) return;
    if (noThanksButton) noThanksButton->gameObject()->SetActive(false);
    if (continueButton) continueButton->gameObject()->SetActive(true);
    if (continueButtonPunchAnim) continueButtonPunchAnim->Punch(0.0f);
    CloseAction(kAllClaimedDelayAdd);
}

void InGameChestOfferPanel::CloseAction(float delayAdd) {
    if (_closeStart) return;
    _closeStart = true;
    // Confetti is for a full set of claims; closing by no-thanks before that skips it.
    if (_claimedCount >= kClaimsToClose)
        if (auto* show = MainMenu::RewardShowPanel::Instance; show && show->confettiParticle) show->confettiParticle->Play();
    _tween.Kill();
    // After the third claim this waits 0.75 + 0.5 = 1.25 s; after no-thanks -0.45 + 0.5 = 0.05 s.
    _tween = engine::Tweens::DelayedCall(delayAdd + kCloseDelay, [this] {
                 if (_gameFlowManager) _gameFlowManager->GetNextWaveAction();
                 Disappear();
             }, engine::Clock::Unscaled)
                 .SetLink(engine::Ref<InGameChestOfferPanel>(this));
}

}  // namespace Game::Scripts::QuarryRaiders::UI
