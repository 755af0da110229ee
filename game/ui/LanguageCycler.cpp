/*
 * Steps the game through its languages from one button and keeps labels in line with the selected
 * locale. Start builds the code list first, because the current index is a position in that list,
 * then finds the selected locale in it and draws the label. A click advances the index and awaits
 * the manager's language change. While enabled, the components also listen for changes made
 * elsewhere; a selection outside the list puts the cycler's index at 0.
 */
#include "game/ui/LanguageCycler.h"

#include <algorithm>
#include <exception>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Unicode.h"
#include "game/liveops/GameLocalizationManager.h"

namespace Game::Scripts::SDK::Localization {

namespace {

constexpr const char* kNoLanguage = "Language";

// Null covers both having no package and having nothing selected, so callers test a single
// pointer.
const Locale* Selected() {
    auto package = platform::localization::CurrentPackage();
    return package ? package->SelectedLocale() : nullptr;
}

std::vector<Locale> Available() {
    auto package = platform::localization::CurrentPackage();
    return package ? package->AvailableLocales() : std::vector<Locale>{};
}

}  // namespace

std::string StripCodeInParens(std::string_view text) {
    // Searching from the end removes only the last group: "Português (Brasil) (pt-BR)" becomes
    // "Português (Brasil)". A parenthesis at position 0 is kept, as cutting there would leave
    // nothing. An empty text has no parenthesis and returns before back() is evaluated.
    const auto open = text.rfind('(');
    if (open == std::string_view::npos || open == 0 || text.back() != ')') return std::string(text);
    return std::string(base::TrimEndWhiteSpace(text.substr(0, open)));
}

std::string CleanLanguageLabel(const Locale* locale) {
    if (!locale || locale->name.empty()) return kNoLanguage;
    return StripCodeInParens(locale->name);
}

std::string LanguageCycler::Norm(std::string_view text) { return GameLocalizationManager::Normalize(text); }

void LanguageCycler::Awake() {
    if (!languageButton) languageButton = GetComponent<engine::Button>();
    if (!languageText) languageText = GetComponentInChildren<engine::Text>(true);
    if (!languageButton) {
        base::LogWarning("[LanguageCycler] languageButton atanmadı.");
        return;
    }
    // Held as a Ref because the button may be destroyed before this component, and OnDestroy must
    // then skip the disconnect.
    _clickSource = languageButton;
    _click =
        languageButton->onClick.Connect([this] { base::FireAndForget(OnClickCycleLanguage(), "[LanguageCycler]"); });
}

void LanguageCycler::OnDestroy() {
    if (auto* button = _clickSource.Get()) button->onClick.Disconnect(_click);
}

void LanguageCycler::OnEnable() {
    _localeChanged.Connect([this](const Locale*) {
        SnapToCurrent();
        RefreshLabel();
    });
}

void LanguageCycler::OnDisable() { _localeChanged.Disconnect(); }

void LanguageCycler::Start() {
    BuildCodes();
    SnapToCurrent();
    RefreshLabel();
}

void LanguageCycler::BuildCodes() {
    _codes.clear();
    const std::vector<Locale> locales = Available();
    if (locales.empty()) {
        base::LogWarning("[LanguageCycler] Projede locale bulunamadı.");
        return;
    }
    // The result follows the order of allowedCodes. Each entry takes the first locale that matches
    // by code or culture and stores that locale's own spelling, so "zh" yields "zh-TW" when that
    // locale's culture is "zh". An entry without a match adds nothing.
    if (!allowedCodes.empty()) {
        for (const auto& entry : allowedCodes) {
            const std::string want = Norm(entry);
            for (const auto& locale : locales) {
                // The emptiness test keeps a blank entry from matching a locale that has no
                // culture.
                const std::string iso = Norm(locale.culture);
                if (Norm(locale.code) == want || (!iso.empty() && iso == want)) {
                    _codes.push_back(locale.code);
                    break;
                }
            }
        }
        return;
    }
    for (const auto& locale : locales) {
        // Codes differing only in letter case count as one language, and the first one met is
        // kept.
        const bool seen = std::any_of(_codes.begin(), _codes.end(),
                                      [&](const std::string& c) { return base::EqualsIgnoreCase(c, locale.code); });
        if (!seen) _codes.push_back(locale.code);
    }
    const auto labelOf = [&](const std::string& code) {
        const std::string n = Norm(code);
        for (const auto& locale : locales)
            if (Norm(locale.code) == n) return CleanLanguageLabel(&locale);
        return CleanLanguageLabel(nullptr);
    };
    // Labels are compared byte by byte, not by a language's own alphabet. Equal labels keep the
    // package's order.
    std::stable_sort(_codes.begin(), _codes.end(),
                     [&](const std::string& a, const std::string& b) { return labelOf(a) < labelOf(b); });
}

void LanguageCycler::SnapToCurrent() {
    _index = 0;
    const Locale* selected = Selected();
    if (!selected) return;
    const std::string current = Norm(selected->code);
    for (std::size_t i = 0; i < _codes.size(); ++i) {
        if (Norm(_codes[i]) == current) {
            _index = static_cast<int>(i);
            return;
        }
    }
}

void LanguageCycler::RefreshLabel() {
    if (languageText) languageText->text = CleanLanguageLabel(Selected());
}

base::Task<void> LanguageCycler::OnClickCycleLanguage() {
    GameLocalizationManager* manager = GameLocalizationManager::Instance;
    // The busy flag drops taps while a change is running, and the check for an empty list protects
    // the modulo below from a division by zero.
    if (!manager || !manager->IsReady() || _busy || _codes.empty()) co_return;
    _busy = true;
    // With three codes, index 2 moves to (2 + 1) % 3 = 0.
    _index = (_index + 1) % static_cast<int>(_codes.size());
    // The component may be destroyed during the wait, so nothing of it is touched afterwards until
    // this Ref has been tested.
    engine::Ref<LanguageCycler> self(this);
    try {
        auto change = manager->SetLanguageAsync(_codes[static_cast<std::size_t>(_index)]);
        co_await change;
    } catch (const std::exception& e) {
        // A failed change is logged and execution goes on, so the label is redrawn from the real
        // selection and the button works again.
        base::LogError(base::Format("[LanguageCycler] Dil değişimi hatası: {0}", e.what()));
    }
    if (!self) co_return;
    RefreshLabel();
    _busy = false;
}

void ActiveLanguageLabel::Awake() {
    if (!label) label = GetComponentInChildren<engine::Text>(true);
}

void ActiveLanguageLabel::OnEnable() {
    _localeChanged.Connect([this](const Locale*) { Refresh(); });
    // Changes made while disabled were not heard, so enabling has to read the selection anew.
    Refresh();
}

void ActiveLanguageLabel::OnDisable() { _localeChanged.Disconnect(); }

void ActiveLanguageLabel::Refresh() {
    if (!label) return;
    const Locale* selected = Selected();
    std::string text = selected && !selected->name.empty() ? selected->name : kNoLanguage;
    if (stripCodeInParens && !text.empty()) text = StripCodeInParens(text);
    label->text = text;
}

}  // namespace Game::Scripts::SDK::Localization
