/*
 * Fetches a localized word through GameLocalizationManager and writes it to a text from a callback
 * that may run frames later. Initialize subscribes first and then refreshes once, so UpdateText
 * runs repeatedly and must cope with an unassigned text.
 */
#include "game/ui/LcUpdaters.h"

#include <cstdint>
#include <string>

#include "engine/Preferences.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/GameLocalizationManager.h"

namespace Game::Scripts::SDK::Localization {

void LcUpdater::Initialize() {
    MainManager::Instance->eventManager->Register(EventTypes::LocalizationLanguageUpdate,
                                                  EventHandler::Of<&LcUpdater::OnLanguageUpdate>(this), true);
    UpdateText();
}

void LcDiscountUpdater::UpdateText() {
    if (!targetText) return;
    // The text can be destroyed before the word arrives, hence the ref. Only the exact, upper-case
    // DISCOUNT turns into OFF; "Discount" passes through unchanged.
    GameLocalizationManager::Localize(*this, "discount", [text = engine::Ref<engine::Text>(targetText)](std::string s) {
        if (text) text->text = s == "DISCOUNT" ? "OFF" : s;
    });
}

void LcUpdaterLevelText::UpdateText() {
    if (!levelText) return;
    // A stored 4 gives "Level 5"; widening to 64 bits before adding 1 keeps the largest int from
    // overflowing.
    GameLocalizationManager::Localize(*this, "Level", [text = engine::Ref<engine::Text>(levelText)](std::string word) {
        // The level is read when the word arrives, so a win in between shows.
        if (text)
            text->text =
                word + " " +
                std::to_string(static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0)) + 1);
    });
}

}  // namespace Game::Scripts::SDK::Localization
