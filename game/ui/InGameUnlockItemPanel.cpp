/*
 * Presents a newly unlocked fighter and passes control to the level start when the player
 * continues. OpenUnlockCard sets the skin, opens the panel, schedules the confetti and requests
 * the localized name, which arrives through a callback. Two flags let the confetti and the
 * continue action through only the first time.
 */
#include "game/ui/InGameUnlockItemPanel.h"

#include "base/EnumNames.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/battle/GameFlowManager.h"
#include "game/framework/ButtonBinding.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"

namespace Game::Scripts::QuarryRaiders::UI {

void InGameUnlockItemPanel::Awake() { BindClick<&InGameUnlockItemPanel::OnContinueButtonClick>(continueButton, this); }

void InGameUnlockItemPanel::OpenUnlockCard(const CharacterCardData& characterCardData) {
    ChangeSkin(characterCardData.characterSkinName);
    Appear();
    // The panel's own clock: the burst comes on time whatever play's time scale is.
    StartTimer(kConfettiDelay, [this] { ConfettiPlay(); }, engine::Clock::Unscaled);
    UpdateText(characterCardData);
}

void InGameUnlockItemPanel::ChangeSkin(const std::string& skinName) {
    if (!characterSkeletonGraphic) return;
    characterSkeletonGraphic->SetSkin(skinName);
    // The slots are reset after the skin change so that they take their setup from the new skin,
    // and Apply comes last to work on that reset pose.
    characterSkeletonGraphic->SetSlotsToSetupPose();
    characterSkeletonGraphic->Apply();
}

void InGameUnlockItemPanel::UpdateText(const CharacterCardData& characterCardData) {
    if (!characterNameText) return;
    // The enum constant's name serves as the localization key. The callback holds a Ref to the
    // text because the widget may be gone when the string arrives.
    SDK::Localization::GameLocalizationManager::Localize(
        *this, std::string(base::EnumName(characterCardData.characterType)),
        [text = engine::Ref<engine::Text>(characterNameText)](std::string s) {
            if (text) text->SetText(std::move(s));
        });
}

void InGameUnlockItemPanel::ConfettiPlay() {
    if (called) return;
    called = true;
    if (confettiImage) confettiImage->Play();
}

void InGameUnlockItemPanel::OnContinueButtonClick() {
    if (continueButtonClicked) return;
    // Set before the calls below, so a tap arriving during them is already ignored.
    continueButtonClicked = true;
    if (gameFlowManager) gameFlowManager->LevelStartCall();
    Disappear();
}

}  // namespace Game::Scripts::QuarryRaiders::UI
