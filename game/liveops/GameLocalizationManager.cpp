/*
 * Runs the localization package behind one shared start task that lookups and language changes
 * wait for. Selecting a locale only tells the package; its change event comes back to
 * HandleLocaleChanged, which stores the code and tells the bus, so a restored language and a
 * requested one take the same path. Code that waits across frames checks afterwards whether the
 * manager or the text's owner still exists, or works from local copies.
 */
#include "game/liveops/GameLocalizationManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "base/Errors.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Unicode.h"
#include "engine/Preferences.h"
#include "engine/Routine.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"

namespace Game::Scripts::SDK::Localization {

using platform::localization::LocalizationPackage;

GameLocalizationManager* GameLocalizationManager::Instance = nullptr;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

base::Task<bool> GameLocalizationManager::Initialize() {
    // A failed start is not tried again: once the source exists, later callers get the same task
    // with the same failure.
    if (_initTcs) return _initTcs->Task();
    _initTcs.emplace();
    if (!Instance)
        Instance = this;
    else if (Instance != this)
        base::LogWarning("[Localization] Birden fazla GameLocalizationManager var.");
    // The manager scene stays loaded for the whole run; a manager standing on
    // its own outlives scene loads the same way.
    if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());

    _package = platform::localization::CurrentPackage();
    // Connected before the start runs, so that restoring the saved language already reaches
    // HandleLocaleChanged. The flag prevents a second connection.
    if (!_localeChangedSubscribed)
        _localeChangedSubscribed =
            _localeChanged.Connect([this](const Locale* locale) { HandleLocaleChanged(locale); });

    auto start = _initTcs->Task();
    // The routine gets its own copies of the package and the completion source, so it can still
    // settle the task once the manager and its members are gone.
    auto run = InitializeInternalAsync(_package, *_initTcs);
    base::FireAndForget(run, "[Localization]");
    return start;
}

base::Task<void> GameLocalizationManager::InitializeInternalAsync(std::shared_ptr<LocalizationPackage> package,
                                                                  base::TaskCompletionSource<bool> start) {
    // The start can outlive the manager (its world ending); it then only
    // settles the start task, quietly.
    engine::Ref<GameLocalizationManager> self(this);
    // The failure is kept instead of being handled in the catch block, because whether the manager
    // still exists has to be checked before either outcome is acted on.
    std::exception_ptr failure;
    try {
        if (!package) throw base::InvalidOperationException("no localization package is installed");
        auto packageStart = package->InitializeAsync();
        co_await packageStart;
    } catch (...) {
        failure = std::current_exception();
    }
    // Even a package that started well ends here as a cancellation, since no manager is left to
    // use it.
    if (!self) {
        start.TrySetException(failure ? failure : std::make_exception_ptr(base::TaskCanceledException()));
        co_return;
    }
    if (failure) {
        base::LogError(base::Format("[Localization] Initialization başarısız: {0}", base::DescribeException(failure)));
        start.TrySetException(failure);
        co_return;
    }
    // The start task is settled last, so whoever waits for it resumes with the saved language
    // already selected.
    _isReady = true;
    ApplySavedLocaleIfAny();
    base::LogInfo("[Localization] Initialization tamamlandı.");
    start.TrySetResult(true);
}

void GameLocalizationManager::ApplySavedLocaleIfAny() {
    if (!engine::PlayerPrefs::HasKey(PREFS_LOCALE_KEY)) return;
    const std::string saved = engine::PlayerPrefs::GetString(PREFS_LOCALE_KEY, "");
    if (saved.empty()) return;
    // A saved code that matches no locale stays stored and changes nothing.
    if (const Locale* locale = FindLocale(_package->AvailableLocales(), saved)) _package->SelectedLocale(locale);
}

base::Task<bool> GameLocalizationManager::EnsureInitialized() {
    if (_isReady) return base::Task<bool>::FromResult(true);
    return Initialize();
}

base::Task<std::string> GameLocalizationManager::GetStringAsync(std::string key) {
    auto ready = EnsureInitialized();
    // EnsureInitialized has to come first, as it leads to the call that sets _package. The local
    // copy then serves after the wait without reading a member of a manager that may be gone.
    auto package = _package;
    co_await ready;  // a failed start fails this lookup too
    try {
        auto lookup = package->GetLocalizedStringAsync(STRING_TABLE_NAME, key);
        std::string text = co_await lookup;
        co_return text;
    } catch (...) {
        base::LogError(base::Format("[Localization] GetStringAsync hata: {0}/{1} -> {2}", STRING_TABLE_NAME, key,
                                    base::DescribeException(std::current_exception())));
    }
    co_return key;
}

base::Task<bool> GameLocalizationManager::SetLanguageAsync(std::string codeOrName) {
    auto ready = EnsureInitialized();
    auto package = _package;
    co_await ready;
    const Locale* locale = FindLocale(package->AvailableLocales(), codeOrName);
    if (!locale) {
        base::LogWarning("[Localization] Dil bulunamadı: " + codeOrName);
        co_return false;
    }
    package->SelectedLocale(locale);  // the change event stores it and tells the bus
    co_await engine::NextFrame();
    co_return true;
}

base::Task<bool> GameLocalizationManager::SetLanguageOnceStarted(std::string codeOrName) {
    // Instance is set at the beginning of Initialize, so this wait can end before the package is
    // ready; SetLanguageAsync waits for the rest.
    co_await engine::WaitUntil([] { return Instance != nullptr; });
    auto change = Instance->SetLanguageAsync(std::move(codeOrName));
    bool selected = co_await change;
    co_return selected;
}

// Removes only the stored choice. The current language stays selected, and the next start finds
// nothing to restore.
void GameLocalizationManager::ClearSavedLanguage() {
    engine::PlayerPrefs::DeleteKey(PREFS_LOCALE_KEY);
    engine::PlayerPrefs::Save();
}

const Locale* GameLocalizationManager::FindLocale(std::string_view codeOrName) {
    auto package = platform::localization::CurrentPackage();
    if (!package) return nullptr;
    return FindLocale(package->AvailableLocales(), codeOrName);
}

// The result points into the given list and is valid only as long as that list is.
const Locale* GameLocalizationManager::FindLocale(const std::vector<Locale>& locales, std::string_view codeOrName) {
    const std::string n = Normalize(codeOrName);
    // A blank request names no language (it would otherwise prefix-match the first one).
    if (n.empty()) return nullptr;
    // Whole matches on code, name or culture are tried over the full list before any code prefix,
    // so "sr" reaches "sr-Latn" only if no locale matches it whole. Within this pass list order
    // decides: an earlier locale whose culture is "en" wins over a later one whose code is "en".
    for (const auto& locale : locales) {
        if (Normalize(locale.code) == n || Normalize(locale.name) == n) return &locale;
        const std::string iso = Normalize(locale.culture);
        if (!iso.empty() && iso == n) return &locale;
    }
    for (const auto& locale : locales)
        if (StartsWith(Normalize(locale.code), n)) return &locale;
    return nullptr;
}

std::string GameLocalizationManager::Normalize(std::string_view text) {
    std::string lower = base::ToLowerInvariant(base::TrimWhiteSpace(text));
    std::replace(lower.begin(), lower.end(), '_', '-');
    return base::RemoveWhiteSpace(lower);
}

void GameLocalizationManager::HandleLocaleChanged(const Locale* locale) {
    if (!locale) {
        base::LogWarning("[Localization] SelectedLocaleChanged: locale null.");
        return;
    }
    base::LogInfo("[Localization] Dil değişti: " + locale->code + " - " + locale->name);
    // The locale's own code is stored, not the spelling that was asked for, so a saved "TR"
    // becomes "tr".
    engine::PlayerPrefs::SetString(PREFS_LOCALE_KEY, locale->code);
    engine::PlayerPrefs::Save();
    if (MainManager::Instance && MainManager::Instance->eventManager)
        MainManager::Instance->eventManager->InvokeEvent(EventTypes::LocalizationLanguageUpdate);
}

base::Task<void> GameLocalizationManager::Localize(engine::Object& owner, std::string key,
                                                   std::function<void(std::string)> apply) {
    // Taken before the wait, because afterwards the owner may be gone and only the token may be
    // asked about it.
    auto life = owner.LifeToken();
    GameLocalizationManager* manager = Instance;
    if (!manager) co_return;
    // Separates a failed lookup, which leaves this unset, from an empty text, which is still
    // applied.
    std::optional<std::string> text;
    try {
        auto lookup = manager->GetStringAsync(std::move(key));
        text = co_await lookup;
    } catch (...) {
        // Only a failed start gets here; it was logged when it happened.
    }
    if (text && life && life->alive) apply(std::move(*text));
}

void GameLocalizationManager::OnDestroy() {
    // The connected handler captures this manager, so it must be cut off before the object goes
    // away.
    _localeChanged.Disconnect();
    _localeChangedSubscribed = false;
    // A later manager's end must not clear the first one's registration.
    if (Instance == this) Instance = nullptr;
}

}  // namespace Game::Scripts::SDK::Localization
