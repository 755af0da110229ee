/*
 * Moves the overlay's shared pieces to the markers of a stage, fills in its localized text, and
 * picks the tutorial that should run. Showing and choosing are independent: FirstDue changes no
 * overlay piece, and SetTutorialStage does not ask whether the stage is due.
 */
#include "game/ui/tutorial/TutorialManagerBase.h"

#include <utility>

#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/tutorial/TutorialBase.h"

namespace Game::Scripts::QuarryRaiders::Tutorial {

namespace {

// A marker that is not set leaves its piece where it is.
void MoveTo(engine::Transform* piece, const engine::Transform* marker) {
    if (piece && marker) piece->position(marker->position());
}

}  // namespace

void TutorialManagerBase::SetTutorialStage(TutorialStage& stage) {
    MoveTo(speakerTransform, stage.speakerTransformRef);
    MoveTo(tapTapPosition, stage.tapTapPositionRef);
    MoveTo(stage.maskTransform, stage.maskPositionRef);
    // The button takes the same marker as the tap hint, so the two coincide wherever the stage
    // puts them.
    if (stage.completedButton) MoveTo(&stage.completedButton->transform(), stage.tapTapPositionRef);
    auto pending = UpdateText(stage.tutorialText);
}

base::Task<void> TutorialManagerBase::UpdateText(std::string tutorialT) {
    // The text is held by a Ref and tested in the callback, as it may be destroyed before the
    // localized string arrives.
    return SDK::Localization::GameLocalizationManager::Localize(
        *this, std::move(tutorialT), [text = engine::Ref<engine::Text>(tutorialText)](std::string localized) {
            if (text) text->text = std::move(localized);
        });
}

void TutorialManagerBase::TestTutorialStage() {
    if (testTutorialStage) SetTutorialStage(*testTutorialStage);
}

// The first match in list order wins, so order is priority. The level must be equal, not just
// reached: a tutorial for level 6 is no longer due at level 7.
TutorialBase* TutorialManagerBase::FirstDue(bool updateTargetLevels) const {
    const int level = engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0);
    for (auto* tutorial : tutorials) {
        if (!tutorial) continue;
        if (updateTargetLevels) tutorial->UpdateTargetLevel();
        if (level == tutorial->GetTargetLevel() && !tutorial->CompletedCheck()) return tutorial;
    }
    return nullptr;
}

}  // namespace Game::Scripts::QuarryRaiders::Tutorial
