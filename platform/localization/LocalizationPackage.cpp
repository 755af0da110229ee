/*
 * Holds the catalog and the selected locale that the concrete packages share. InitializeAsync runs
 * the derived start, which hands its catalog to FinishStart; from then on LookUp can answer.
 * SelectedLocaleSubscription ties a handler to the package installed at the time of Connect and
 * does not follow a later one.
 */
#include "platform/localization/LocalizationPackage.h"

#include <utility>

#include "base/Errors.h"
#include "engine/Engine.h"
#include "platform/Services.h"

namespace platform::localization {

base::Task<void> LocalizationPackage::InitializeAsync() {
    // The task is kept even when it failed, so a second call does not load again.
    if (!_start) _start = StartAsync();
    return *_start;
}

const std::vector<Locale>& LocalizationPackage::AvailableLocales() const {
    static const std::vector<Locale> kNone;
    return _initialized ? _catalog.locales : kNone;
}

void LocalizationPackage::SelectedLocale(const Locale* locale) {
    // Only codes are compared: a locale with the same code but another name is ignored, and the
    // held copy stays as it was.
    const bool same = locale ? (_selected && _selected->code == locale->code) : !_selected;
    if (same) return;
    if (locale)
        _selected = *locale;
    else
        _selected.reset();
    // Listeners get a pointer to the held copy, or null after a clearing, so it does not depend on
    // the caller's object.
    SelectedLocaleChanged(SelectedLocale());
}

std::string LocalizationPackage::MissingEntryText(const std::string& table, const std::string& key,
                                                  const std::string& localeCode) {
    return "No translation found for '" + key + "' in " + table + " (" + localeCode + ")";
}

void LocalizationPackage::FinishStart(Catalog catalog) {
    _catalog = std::move(catalog);
    _initialized = true;
    // The selection is set directly, since going through SelectedLocale would raise the event.
    _selected.reset();
    for (const auto& locale : _catalog.locales)
        if (locale.code == _catalog.defaultLocale) _selected = locale;
    if (!_selected && !_catalog.locales.empty()) _selected = _catalog.locales.front();
}

std::string LocalizationPackage::LookUp(const std::string& table, const std::string& key) const {
    if (!_initialized) throw base::InvalidOperationException("The localization package has not started.");
    if (table != _catalog.tableName) throw base::KeyNotFoundException("No string table named '" + table + "'.");
    // With nothing selected the code is empty, and the missing text then shows "()".
    const std::string code = _selected ? _selected->code : "";
    // With "zh-TW" selected and "en" as fallback, a key found only under "en" gives the English
    // text. What counts is that the entry exists, so an empty translation is returned as it is.
    for (const std::string* locale : {&code, &_catalog.fallbackLocale}) {
        auto texts = _catalog.texts.find(*locale);
        if (texts == _catalog.texts.end()) continue;
        auto entry = texts->second.find(key);
        if (entry != texts->second.end()) return entry->second;
    }
    return MissingEntryText(table, key, code);
}

std::shared_ptr<LocalizationPackage> CurrentPackage() { return Installed<LocalizationPackage>(); }

void InstallPackage(std::shared_ptr<LocalizationPackage> package) { Install(std::move(package)); }

bool SelectedLocaleSubscription::Connect(std::function<void(const Locale*)> handler) {
    // Dropped before the package is looked up, so a failed Connect leaves no earlier handler
    // attached.
    Disconnect();
    auto package = CurrentPackage();
    if (!package) return false;
    _id = package->SelectedLocaleChanged.Connect(std::move(handler));
    _package = package;
    return true;
}

void SelectedLocaleSubscription::Disconnect() {
    // If the package is gone, its signal went with it and there is nothing to detach. The reset
    // makes a repeated call harmless.
    if (auto package = _package.lock()) package->SelectedLocaleChanged.Disconnect(_id);
    _package.reset();
    _id = 0;
}

}  // namespace platform::localization
