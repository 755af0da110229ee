#pragma once
// Wraps the localization package for the game: starts it, restores the
// language the player chose, looks texts up by key, selects a language by
// code or name, stores every change of the selected language and announces it
// on the bus (LocalizationLanguageUpdate) so that texts on screen refresh.
//
// A failed start is logged; from then on every lookup and language change
// fails too, and texts keep what they show. A failed lookup after a good start
// gives the key itself.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Task.h"
#include "engine/Component.h"
#include "game/framework/PrefKeys.h"
#include "platform/localization/LocalizationPackage.h"

namespace Game::Scripts::SDK::Localization {

using platform::localization::Locale;

class GameLocalizationManager : public engine::Component {
public:
    // The manager that initialised first; cleared when it is destroyed.
    static GameLocalizationManager* Instance;

    static constexpr const char* STRING_TABLE_NAME = "LocalizationTable2";
    static constexpr const char* PREFS_LOCALE_KEY = PrefKeys::kSelectedLocale;

    // Idempotent: every call returns the one start task (true once started;
    // it fails with the package's failure).
    base::Task<bool> Initialize();
    bool IsReady() const { return _isReady; }

    // The text of `key` in the selected locale. Waits for the start first.
    base::Task<std::string> GetStringAsync(std::string key);
    // Selects the first locale FindLocale gives; true when one was selected.
    base::Task<bool> SetLanguageAsync(std::string codeOrName);
    void ClearSavedLanguage();
    // SetLanguageAsync on the manager as soon as one has started its start: the
    // runner's --language, taken the way the language panel takes a press, so it
    // is stored as the player's own choice.
    static base::Task<bool> SetLanguageOnceStarted(std::string codeOrName);

    // Over the current package's locales (none without a package or locales).
    static const Locale* FindLocale(std::string_view codeOrName);
    static const Locale* FindLocale(const std::vector<Locale>& locales, std::string_view codeOrName);
    // Trimmed, lower-cased by invariant rules, "_" made "-", blanks removed:
    // " PT_br " and "pt-BR" both give "pt-br".
    static std::string Normalize(std::string_view text);

    // The way texts on screen take a localized string: looks `key` up and hands
    // the text to `apply` when it arrives - unless `owner` has been destroyed by
    // then. Without a manager, or when localization never started, nothing is
    // applied and the text keeps what it shows (the start's failure was logged
    // once). The task completes when the text is applied or dropped.
    static base::Task<void> Localize(engine::Object& owner, std::string key, std::function<void(std::string)> apply);

    void OnDestroy() override;

private:
    base::Task<void> InitializeInternalAsync(std::shared_ptr<platform::localization::LocalizationPackage> package,
                                             base::TaskCompletionSource<bool> start);
    void ApplySavedLocaleIfAny();
    base::Task<bool> EnsureInitialized();
    void HandleLocaleChanged(const Locale* locale);

    bool _isReady = false;
    std::optional<base::TaskCompletionSource<bool>> _initTcs;
    bool _localeChangedSubscribed = false;
    std::shared_ptr<platform::localization::LocalizationPackage> _package;
    platform::localization::SelectedLocaleSubscription _localeChanged;
};

}  // namespace Game::Scripts::SDK::Localization
