/*
 * Reads saved balances, routes the player to the shop through the bar's own button, and fills
 * price, image and localized texts. The functions keep no state between calls, and null bars,
 * texts and images are skipped.
 */
#include "game/ui/mainmenu/MenuPanelSupport.h"

#include "base/Format.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Widgets.h"
#include "game/framework/PrefKeys.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/mainmenu/MmNavBar.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

// A currency that was never saved counts as 0.
int Balance(int currencyId) { return engine::PlayerPrefs::GetInt(PrefKeys::Currency(currencyId), 0); }

void OpenShop(MmNavBar* bar) {
    // Going through the button lets the bar deactivate the previous one, which closes the panel
    // that asked.
    if (bar && bar->shopButtonController) bar->shopButtonController->ActiveButton();
}

std::string SpritePrice(const char* sprite, int amount, bool blank) {
    return std::string("<sprite name=\"") + sprite + "\">" + (blank ? " " : "") + base::ToInvariant(std::int64_t{amount});
}

void SetTexts(const std::vector<engine::Text*>& texts, const std::string& value) {
    for (auto* text : texts)
        if (text) text->SetText(value);
}

void FillImages(const std::vector<engine::Image*>& images, float amount) {
    for (auto* image : images)
        if (image) image->fillAmount(amount);
}

void LocalizeInto(engine::Object& owner, engine::Text* text, const std::string& key,
                  std::function<std::string(const std::string&)> compose) {
    if (!text) return;
    // compose is moved into the callback because it can run after this function has returned.
    auto task = SDK::Localization::GameLocalizationManager::Localize(
        owner, key, [text = engine::Ref<engine::Text>(text), compose = std::move(compose)](std::string s) {
            if (text) text->SetText(compose ? compose(s) : std::move(s));
        });
    (void)task;
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
