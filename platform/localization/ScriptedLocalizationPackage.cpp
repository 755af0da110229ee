/*
 * Plays a localization package from a script held in memory. The setters edit the catalog
 * directly, while the start and each lookup count their call, wait their frames, and then either
 * throw the scripted failure or go on to the base class with the catalog.
 */
#include "platform/localization/ScriptedLocalizationPackage.h"

#include <stdexcept>
#include <utility>

#include "engine/Routine.h"

namespace platform::localization {

ScriptedLocalizationPackage::ScriptedLocalizationPackage(std::string tableName) {
    _catalog.tableName = std::move(tableName);
}

void ScriptedLocalizationPackage::AddLocale(std::string code, std::string name, std::string culture) {
    _catalog.locales.push_back({std::move(code), std::move(name), std::move(culture)});
}

void ScriptedLocalizationPackage::SetText(const std::string& localeCode, const std::string& key, std::string text) {
    // Creates the locale's text map on first use, even for a code that was not added as a locale;
    // a repeated key is overwritten.
    _catalog.texts[localeCode][key] = std::move(text);
}

base::Task<void> ScriptedLocalizationPackage::Frames(int count) {
    // A count of zero or less finishes without waiting for a frame.
    for (int i = 0; i < count; ++i) co_await engine::NextFrame();
}

base::Task<void> ScriptedLocalizationPackage::StartAsync() {
    ++startCalls;
    auto wait = Frames(startLatencyFrames);
    co_await wait;
    // Read after the wait, so a test can still set or clear the failure while the start is
    // pending.
    if (startFailure) throw std::runtime_error(*startFailure);
    // Handing over a copy keeps the texts the test writes afterwards in the same place.
    FinishStart(_catalog);
}

// Table and key are taken by value because the coroutine uses them after suspending, when a
// caller's temporaries could be gone. A scripted failure wins over whatever the lookup would have
// answered.
base::Task<std::string> ScriptedLocalizationPackage::GetLocalizedStringAsync(std::string table, std::string key) {
    ++lookupCalls;
    auto wait = Frames(lookupLatencyFrames);
    co_await wait;
    if (lookupFailure) throw std::runtime_error(*lookupFailure);
    co_return LookUp(table, key);
}

std::shared_ptr<ScriptedLocalizationPackage> InstallScriptedPackage(std::string tableName) {
    auto package = std::make_shared<ScriptedLocalizationPackage>(std::move(tableName));
    InstallPackage(package);
    return package;
}

}  // namespace platform::localization
