#pragma once
// One button that steps through the languages, its label showing the selected
// one; and a plain text showing the selected language.
#include <string>
#include <string_view>
#include <vector>

#include "base/Task.h"
#include "engine/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "platform/localization/LocalizationPackage.h"

namespace Game::Scripts::SDK::Localization {

using platform::localization::Locale;

// A locale's name for a label: "Language" without a locale or name, and
// without a trailing code in parentheses ("English (en)" shows English).
std::string CleanLanguageLabel(const Locale* locale);
// `text` without a trailing parenthesised part (one that does not start the text).
std::string StripCodeInParens(std::string_view text);

class LanguageCycler : public engine::Component {
public:
    // The first text below (inactive ones included) when not set.
    engine::Text* languageText = nullptr;
    // The button on the same object when not set.
    engine::Button* languageButton = nullptr;
    // The languages to step through, in order; empty: every locale, by label.
    std::vector<std::string> allowedCodes;

    static std::string Norm(std::string_view text);

    void BuildCodes();
    void SnapToCurrent();
    void RefreshLabel();
    base::Task<void> OnClickCycleLanguage();

    const std::vector<std::string>& Codes() const { return _codes; }
    int Index() const { return _index; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<std::string> _codes;
    int _index = 0;
    bool _busy = false;
    base::Signal<>::Connection _click = 0;
    engine::Ref<engine::Button> _clickSource;
    platform::localization::SelectedLocaleSubscription _localeChanged;
};

class ActiveLanguageLabel : public engine::Component {
public:
    // The first text below (inactive ones included) when not set.
    engine::Text* label = nullptr;
    bool stripCodeInParens = true;

    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::localization::SelectedLocaleSubscription _localeChanged;
};

}  // namespace Game::Scripts::SDK::Localization
