/*
 * Shows the balance of one currency and punches the display whenever it is refreshed. Initialize
 * draws the stored value and then listens for CurrencyUpdate; OnDestroy removes that handler.
 */
#include "game/framework/CurrencyPanel.h"

#include <memory>
#include <string>

#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/PunchAnim.h"

void CurrencyPanel::Initialize() {
    // No event has come yet, so it calls the handler itself, with its own id to pass the filter.
    UpdateCurrency(std::make_shared<CurrencyArgs>(CurrencyID, 0));
    MainManager::Instance->eventManager->Register(EventTypes::CurrencyUpdate,
                                                  EventHandler::Of<&CurrencyPanel::UpdateCurrency>(this), outoUnregister);
    _subscribed = true;
}

void CurrencyPanel::OnDestroy() {
    // Skips a panel that never subscribed, and copes with managers destroyed before it.
    if (!_subscribed || !MainManager::Instance || !MainManager::Instance->eventManager) return;
    MainManager::Instance->eventManager->Unregister(EventTypes::CurrencyUpdate,
                                                    EventHandler::Of<&CurrencyPanel::UpdateCurrency>(this));
}

void CurrencyPanel::UpdateCurrency(const EventArgsPtr& args) {
    // Updates for all currencies arrive here.
    if (ArgsAs<CurrencyArgs>(args).CurrencyId != CurrencyID) return;
    std::string text = std::to_string(engine::PlayerPrefs::GetInt(PrefKeys::Currency(CurrencyID), 0));
    if (getSprite) text = "<sprite name=\"Gold\">" + text;
    if (CurrencyText) CurrencyText->text = text;
    if (PunchAnim) PunchAnim->Punch(0.0f);
}
