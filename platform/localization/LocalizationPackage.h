#pragma once
// The localization package, as the game sees it: the available locales, one
// string table per locale, the selected locale with its change event, an
// asynchronous start and asynchronous lookups.
//
// A package holds a catalog (locales and texts). Before its start has finished
// it offers no locales and refuses lookups. The start selects the catalog's
// default locale without raising the change event: the event reports changes
// someone asked for. Every continuation runs on the main thread.
//
// A lookup asks the selected locale's table, then the fallback locale's; an
// entry that neither has gives MissingEntryText, never the bare key, so a text
// that nobody translated is visible as such on screen. A lookup fails (the task
// throws) only for a table the package does not have, or before the start.
//
// One package per world: the runner installs the desktop package, tests a
// scripted one (InstallPackage); the game reaches it through CurrentPackage.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Signal.h"
#include "base/Task.h"

namespace platform::localization {

struct Locale {
    std::string code;     // as the locale names itself, "zh-TW"
    std::string name;     // display name, "繁體中文 (zh-TW)"
    std::string culture;  // two-letter language of its culture, "zh"; empty: no culture
};

struct Catalog {
    std::string tableName;
    std::vector<Locale> locales;
    std::string defaultLocale;   // selected by the start; empty or unknown: the first locale
    std::string fallbackLocale;  // asked when the selected locale lacks an entry; empty: none
    // Locale code -> key -> text.
    std::map<std::string, std::map<std::string, std::string>> texts;
};

class LocalizationPackage {
public:
    virtual ~LocalizationPackage() = default;

    // The start; every call gives the one start task (a failed start stays failed).
    base::Task<void> InitializeAsync();
    virtual base::Task<std::string> GetLocalizedStringAsync(std::string table, std::string key) = 0;

    bool IsInitialized() const { return _initialized; }
    // Empty until the start has finished.
    const std::vector<Locale>& AvailableLocales() const;

    // None before the start, or when cleared.
    const Locale* SelectedLocale() const { return _selected ? &*_selected : nullptr; }
    // Selects a copy of `locale` (none clears the selection) and raises
    // SelectedLocaleChanged when the selection changed (by code).
    void SelectedLocale(const Locale* locale);
    base::Signal<const Locale*> SelectedLocaleChanged;

    // What a lookup gives for a key no locale has.
    static std::string MissingEntryText(const std::string& table, const std::string& key,
                                        const std::string& localeCode);

protected:
    // The start itself, run once; it ends with FinishStart.
    virtual base::Task<void> StartAsync() = 0;
    // Takes the catalog and selects its default locale; the start is done.
    void FinishStart(Catalog catalog);
    // The text of `key` by the rules above; throws for an unknown table or before the start.
    std::string LookUp(const std::string& table, const std::string& key) const;

    Catalog _catalog;

private:
    bool _initialized = false;
    std::optional<base::Task<void>> _start;
    std::optional<Locale> _selected;
};

// The package of the current world; null when none was installed.
std::shared_ptr<LocalizationPackage> CurrentPackage();
void InstallPackage(std::shared_ptr<LocalizationPackage> package);

// A handler on the current package's SelectedLocaleChanged, disconnected on
// Disconnect() or destruction. The package is held weakly: a subscriber may
// outlive it.
class SelectedLocaleSubscription {
public:
    SelectedLocaleSubscription() = default;
    ~SelectedLocaleSubscription() { Disconnect(); }
    SelectedLocaleSubscription(const SelectedLocaleSubscription&) = delete;
    SelectedLocaleSubscription& operator=(const SelectedLocaleSubscription&) = delete;

    // Replaces any earlier handler; false when no package is installed.
    bool Connect(std::function<void(const Locale*)> handler);
    void Disconnect();
    bool IsConnected() const { return !_package.expired(); }

private:
    std::weak_ptr<LocalizationPackage> _package;
    base::Signal<const Locale*>::Connection _id = 0;
};

}  // namespace platform::localization
