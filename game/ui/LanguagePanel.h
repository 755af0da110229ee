#pragma once
// The language list opened from the settings panel: one LanguageOptionButton
// per language below the panel, each given a locale code and a display name
// by position; the buttons of the selected language light up, and a press
// selects that language.
#include <string>
#include <string_view>
#include <vector>

#include "base/Task.h"
#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/PanelManager.h"
#include "platform/localization/LocalizationPackage.h"

namespace Game::Scripts::SDK::Localization {

using platform::localization::Locale;

class LanguageOptionButton;

class LanguagePanel : public PanelManager {
public:
    engine::Button* closeButton = nullptr;
    // The locale code of each button, by position.
    std::vector<std::string> allowedCodes = DefaultCodes();
    // The display name of each button, by position; set to DisplayNames() when the panel is created.
    std::vector<std::string> languageNames2;
    bool hideExtraButtons = true;
    bool ignoreExcessCodes = true;

    // The seventeen languages the panel names, and their native names.
    static const std::vector<std::string>& DefaultCodes();
    static const std::vector<std::string>& DisplayNames();

    // Adds `button` once.
    void Register(LanguageOptionButton* button);
    // Selects the button's language, then lights the buttons up again.
    base::Task<void> OnLanguageButtonClicked(LanguageOptionButton* button);
    void RefreshSelection();
    const std::vector<engine::Ref<LanguageOptionButton>>& Buttons() const { return _buttons; }

    // Whether a button coded `code` stands for the selected locale: the same
    // code, its culture's language, one a prefix of the other, or the same
    // language and region.
    static bool MatchesSelected(std::string_view code, const Locale* selected);
    static std::string Normalize(std::string_view text);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void CollectButtons();
    void ApplyCodes();

    std::vector<engine::Ref<LanguageOptionButton>> _buttons;
    platform::localization::SelectedLocaleSubscription _localeChanged;
};

class LanguageOptionButton : public engine::Component {
public:
    std::string localeCode = "en";
    // Found on the same object when not set.
    engine::Image* backgroundImage = nullptr;
    engine::Sprite activeSprite;
    engine::Sprite inactiveSprite;
    // The first text below the button (inactive ones included) when not set.
    engine::Text* label = nullptr;
    // Kept for the scenes that set it: the label always shows the name the panel gives.
    bool autoLabelFromLocale = true;

    const std::string& LocaleCode() const { return localeCode; }
    // Stores the code and shows `name` (none: an empty text).
    void SetLocaleCode(std::string code, const std::string* name);
    void SetActiveVisual(bool active);
    void OnClicked();

    void Awake() override;
    void OnDestroy() override;

private:
    void FindParts();

    engine::Ref<engine::Button> _button;
    base::Signal<>::Connection _click = 0;
    engine::Ref<LanguagePanel> _panel;
};

}  // namespace Game::Scripts::SDK::Localization
