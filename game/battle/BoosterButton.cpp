/*
 * Draws the stock and the lock of one booster type from the saved preferences and turns presses
 * into BoosterUseRequest events. Initialize connects the click and the bus handlers and draws
 * once; later redraws come from BoosterValueUpdate when the event names this type. The wave events
 * merely flip the flag that BoosterButtonClick tests, so the button looks the same between waves.
 */
#include "game/battle/BoosterButton.h"

#include <exception>
#include <string>

#include "base/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Button.h"
#include "game/battle/BattleServices.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"

namespace Game::Scripts::QuarryRaiders {

using SDK::Localization::GameLocalizationManager;

void BoosterButton::Initialize() {
    if (boosterButton)
        boosterButton->onClick.Connect([self = engine::Ref<BoosterButton>(this)] {
            // The connection is not undone here, so the handler holds a Ref and checks it in case
            // the component is gone when the click arrives.
            if (self) self->BoosterButtonClick();
        });
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::BoosterValueUpdate, EventHandler::Of<&BoosterButton::BoosterValueUpdate>(this), true);
        bus->Register(EventTypes::WaveStoped, EventHandler::Of<&BoosterButton::WaveStoped>(this), true);
        bus->Register(EventTypes::WaveStarted, EventHandler::Of<&BoosterButton::WaveStarted>(this), true);
    }
    UpdateButton();
}

int BoosterButton::UnlockLevel() const {
    auto* data = detail::Data();
    // Missing tables give 0, and no saved level from 0 up is below that, so the booster shows as
    // open.
    if (!data || !data->boosterDataContainer || !data->onBoardingDataContainer) return 0;
    try {
        return data->boosterDataContainer->GetBoosterData(boosterType).GetUnlockLevel(*data->onBoardingDataContainer);
    } catch (const std::exception& e) {
        base::LogError(std::string("[BoosterButton] ") + e.what());
        return 0;
    }
}

void BoosterButton::UpdateButton() {
    const int stock = engine::PlayerPrefs::GetInt(PrefKeys::BoosterAmount(boosterType), 0);
    if (valueText) valueText->text = "x" + std::to_string(stock);
    if (plusObject) plusObject->SetActive(stock == 0);
    if (punchAnim) punchAnim->Punch();
    const int unlockLevel = UnlockLevel();
    // With an unlock level of 4, a saved level of 3 is locked and a saved level of 4 is open.
    const bool locked = engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0) < unlockLevel;
    if (locked) UpdateText(unlockLevel);
    if (lockObject) lockObject->SetActive(locked);
    if (boosterButton) boosterButton->gameObject()->SetActive(!locked);
}

void BoosterButton::UpdateText(int level) {
    // The word arrives through a callback, so the component and its text are checked again there.
    // Saved levels count from 0, so an unlock level of 4 is shown as 5.
    GameLocalizationManager::Localize(*this, "Level", [self = engine::Ref<BoosterButton>(this), level](std::string word) {
        if (self && self->unlockLevelText) self->unlockLevelText->text = word + " " + std::to_string(level + 1);
    });
}

void BoosterButton::BoosterButtonClick() {
    if (_blocked) return;
    // The stock is neither checked nor reduced here; a press with none left is sent out as a
    // request too.
    detail::Raise(EventTypes::BoosterUseRequest, std::make_shared<BoosterArgs>(boosterType, false));
}

void BoosterButton::BoosterValueUpdate(const EventArgsPtr& args) {
    auto* booster = ArgsIf<BoosterArgs>(args);
    if (booster && booster->BoosterType == boosterType) UpdateButton();
}

}  // namespace Game::Scripts::QuarryRaiders
