/*
 * Brings a menu figure in line with the saved progress: its skin, whether it is visible, and its
 * upgrade mark. Initialize registers the refresh for character update events and then calls it
 * once itself, so the figure is right before any event arrives. The refresh ignores its arguments
 * and reads data and preferences anew each time.
 */
#include "game/battle/CharacterVisual.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/BattleServices.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"

namespace Game::Scripts::QuarryRaiders {

void CharacterVisual::Initialize() {
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::CharacterUpdate, EventHandler::Of<&CharacterVisual::CharacterUpdate>(this), true);
    CharacterUpdate(nullptr);
}

void CharacterVisual::CharacterUpdate(const EventArgsPtr&) {
    auto* data = detail::Data();
    if (!data || !data->characterUpgradeDataContainer || !data->characterCardDataContainer ||
        !data->onBoardingDataContainer)
        return;
    const auto& upgrade = data->characterUpgradeDataContainer->GetCharacterUpgradeData(characterType);
    const CharacterCardData* card = data->characterCardDataContainer->GetCharacterCardData(characterType);
    if (!card) return;
    std::string skin = card->characterSkinName;
    if (!card->characterSkins.empty()) {
        const int last = static_cast<int>(card->characterSkins.size()) - 1;
        // Stages past the end of the list keep the last skin: with three skins, stage 5 gives
        // index 2. The list must not be empty here, or the upper bound would be -1.
        skin = card->characterSkins[static_cast<std::size_t>(std::clamp(upgrade.GetEvolveLevel(), 0, last))];
    }
    if (skeletonGraphic && !skin.empty()) {
        skeletonGraphic->SetSkin(skin);
        // Slots keep the attachments of the previous skin until they are reset, so this has to
        // follow SetSkin.
        skeletonGraphic->SetSlotsToSetupPose();
        skeletonGraphic->Apply();
    }
    const bool unlocked = engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0) >= card->GetUnlockLevel() &&
                          engine::PlayerPrefs::GetInt(PrefKeys::UnlockShowed(characterType), 0) == 1;
    if (skeletonGraphic) skeletonGraphic->gameObject()->SetActive(unlocked || forceOpen);
    if (upgradeVisual)
        upgradeVisual->SetActive(engine::PlayerPrefs::GetInt(PrefKeys::Currency(1), 0) >= upgrade.GetPurchaseValues());
}

}  // namespace Game::Scripts::QuarryRaiders
