/*
 * Runs a list of language buttons: hands each a code and a name, lights those that match the
 * selected locale, and turns a press into a language change. Each time the panel is enabled it
 * collects its buttons, assigns codes by position, refreshes the lights and subscribes to locale
 * changes, in that order because each step uses the one before. A press travels from the button
 * through its panel to the localization manager. The panel may reach a button before that button's
 * own Awake, so buttons look up their parts on demand.
 */
#include "game/ui/LanguagePanel.h"

#include <algorithm>
#include <cstdint>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Unicode.h"
#include "game/liveops/GameLocalizationManager.h"

namespace Game::Scripts::SDK::Localization {

namespace {

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
// An empty prefix matches everything.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Yields at least one part, even for an empty text, so callers may use front() and back() freely.
// "sr-Latn-RS" gives three parts.
std::vector<std::string_view> SplitAtDash(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t dash = text.find('-'); dash != std::string_view::npos; dash = text.find('-', start)) {
        parts.push_back(text.substr(start, dash - start));
        start = dash + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

// Pairs with DisplayNames by index: a language added, removed or moved here needs the same change
// there, or buttons show the wrong name.
const std::vector<std::string>& LanguagePanel::DefaultCodes() {
    static const std::vector<std::string> kCodes{"tr", "en", "ru", "fr", "de", "es", "vi",    "ro", "pt",
                                                 "pl", "ms", "it", "id", "hu", "cs", "zh-TW", "ar"};
    return kCodes;
}

const std::vector<std::string>& LanguagePanel::DisplayNames() {
    static const std::vector<std::string> kNames{
        "Türkçe",           "English", "Русский",   "Français", "Deutsch",       "Español",
        "Tiếng Việt",       "Română",  "Português", "Polski",   "Bahasa Melayu", "Italiano",
        "Bahasa Indonesia", "Magyar",  "Čeština",   "繁體中文", "العربية"};
    return kNames;
}

std::string LanguagePanel::Normalize(std::string_view text) { return GameLocalizationManager::Normalize(text); }

bool LanguagePanel::MatchesSelected(std::string_view code, const Locale* selected) {
    if (!selected) return false;
    const std::string b = Normalize(code);
    // Must come before the prefix tests, since an empty code is a prefix of every selection and
    // would light its button for all languages.
    if (b.empty()) return false;
    const std::string s = Normalize(selected->code);
    const std::string iso = Normalize(selected->culture);
    // Either side may be the shorter one: "zh" lights for a selected "zh-TW", and "en-GB" for a
    // selected "en".
    if (b == s || (!iso.empty() && b == iso) || StartsWith(s, b) || StartsWith(b, s)) return true;
    // Compares the first and last parts and ignores those between: "sr-Cyrl-RS" matches a selected
    // "sr-Latn-RS", while "zh-CN" does not match "zh-TW".
    const auto bParts = SplitAtDash(b);
    const auto sParts = SplitAtDash(s);
    if (bParts.front() != sParts.front()) return false;
    // The region is the last part, when there are two parts or more.
    if (bParts.size() >= 2 && sParts.size() >= 2) return bParts.back() == sParts.back();
    return true;
}

void LanguagePanel::Awake() {
    languageNames2 = DisplayNames();
    // Opening and closing fade the panel's own group.
    if (!canvasGroup) PanelManager::Initialize();
    // This connection is not kept or undone, so the handler holds a Ref in case the button
    // outlives the panel.
    if (closeButton)
        closeButton->onClick.Connect([self = engine::Ref<LanguagePanel>(this)] {
            if (self) self->Disappear();
        });
}

void LanguagePanel::OnEnable() {
    CollectButtons();
    ApplyCodes();
    RefreshSelection();
    _localeChanged.Connect([this](const Locale*) { RefreshSelection(); });
}

void LanguagePanel::Start() { RefreshSelection(); }

void LanguagePanel::OnDisable() { _localeChanged.Disconnect(); }

// Called both by CollectButtons and by each button's Awake, so the same button can arrive twice; a
// second slot would shift the codes of those after it. Registering does not assign a code;
// ApplyCodes does that.
void LanguagePanel::Register(LanguageOptionButton* button) {
    if (!button) return;
    for (const auto& b : _buttons)
        if (b == button) return;
    _buttons.emplace_back(button);
}

void LanguagePanel::CollectButtons() {
    // Starting afresh drops buttons that were destroyed and puts the rest back in the order of the
    // search, on which the pairing by position depends.
    _buttons.clear();
    for (auto* button : GetComponentsInChildren<LanguageOptionButton>(true)) Register(button);
}

void LanguagePanel::ApplyCodes() {
    const std::size_t codes = allowedCodes.size();
    const std::size_t buttons = _buttons.size();
    if (codes > buttons && !ignoreExcessCodes)
        base::LogWarning(
            base::Format("[LanguagePanel] Kod sayısı ({0}) buton sayısından ({1}) fazla. Fazlalıklar yok sayılacak.",
                         codes, buttons));
    // With 3 codes and 4 buttons m is 3, so button 3 is surplus. With more codes than buttons, the
    // codes at the end go unused.
    const std::size_t m = std::min(codes, buttons);
    const std::string none;
    for (std::size_t i = 0; i < buttons; ++i) {
        LanguageOptionButton* button = _buttons[i].Get();
        if (!button) continue;
        if (i < m) {
            // A code beyond the end of the name list is still assigned, with an empty label.
            button->SetLocaleCode(allowedCodes[i], i < languageNames2.size() ? &languageNames2[i] : nullptr);
            button->gameObject()->SetActive(true);
        } else {
            // The blank code also disarms a surplus button that stays visible: it matches no
            // selection, and a press on it returns early.
            button->SetLocaleCode("", &none);
            if (hideExtraButtons) button->gameObject()->SetActive(false);
        }
    }
}

void LanguagePanel::RefreshSelection() {
    auto package = platform::localization::CurrentPackage();
    const Locale* selected = package ? package->SelectedLocale() : nullptr;
    for (const auto& ref : _buttons) {
        LanguageOptionButton* button = ref.Get();
        // Active in the hierarchy and enabled: while the panel itself is being
        // enabled its buttons have not heard their own OnEnable yet.
        if (button && button->enabled() && button->gameObject()->activeInHierarchy())
            button->SetActiveVisual(MatchesSelected(button->LocaleCode(), selected));
    }
}

base::Task<void> LanguagePanel::OnLanguageButtonClicked(LanguageOptionButton* button) {
    if (!button || base::TrimWhiteSpace(button->LocaleCode()).empty()) co_return;
    GameLocalizationManager* manager = GameLocalizationManager::Instance;
    if (!manager || !manager->IsReady()) co_return;
    // The panel may be destroyed during the wait. After it only this Ref is consulted, and the
    // button is not touched again.
    engine::Ref<LanguagePanel> self(this);
    auto change = manager->SetLanguageAsync(button->LocaleCode());
    co_await change;
    if (self) RefreshSelection();
}

// Fills only what is still missing, so it can be called repeatedly and parts set beforehand are
// kept.
void LanguageOptionButton::FindParts() {
    if (!_button) _button = GetComponent<engine::Button>();
    if (!backgroundImage) backgroundImage = GetComponent<engine::Image>();
    if (!label) label = GetComponentInChildren<engine::Text>(true);
}

void LanguageOptionButton::Awake() {
    FindParts();
    _panel = GetComponentInParent<LanguagePanel>(true);
    if (_panel) _panel->Register(this);
    if (auto* button = _button.Get()) _click = button->onClick.Connect([this] { OnClicked(); });
}

void LanguageOptionButton::OnDestroy() {
    // The Ref is empty if the button component went first, and then there is nothing to
    // disconnect.
    if (auto* button = _button.Get()) button->onClick.Disconnect(_click);
}

void LanguageOptionButton::SetLocaleCode(std::string code, const std::string* name) {
    localeCode = std::move(code);
    // The panel may hand out codes before this button's own creation ran.
    FindParts();
    if (label) label->text = name ? *name : std::string();
}

void LanguageOptionButton::SetActiveVisual(bool active) {
    FindParts();
    if (backgroundImage) backgroundImage->sprite = active ? activeSprite : inactiveSprite;
}

void LanguageOptionButton::OnClicked() {
    LanguagePanel* panel = _panel.Get();
    if (!panel) return;
    base::FireAndForget(panel->OnLanguageButtonClicked(this), "[LanguagePanel]");
}

}  // namespace Game::Scripts::SDK::Localization
