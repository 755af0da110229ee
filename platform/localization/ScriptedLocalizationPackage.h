#pragma once
// Test stand-in: the test writes the catalog (locales and texts), and says how
// many frames the start and each lookup take and whether they fail. Texts may
// be changed at any time, before or after the start.
#include <optional>
#include <string>

#include "platform/localization/LocalizationPackage.h"

namespace platform::localization {

class ScriptedLocalizationPackage : public LocalizationPackage {
public:
    explicit ScriptedLocalizationPackage(std::string tableName);

    int startLatencyFrames = 0;
    int lookupLatencyFrames = 0;
    std::optional<std::string> startFailure;   // message the start fails with
    std::optional<std::string> lookupFailure;  // message every lookup fails with

    int startCalls = 0;
    int lookupCalls = 0;

    // Adds a locale; `culture` empty: a locale without a culture.
    void AddLocale(std::string code, std::string name, std::string culture = {});
    void SetText(const std::string& localeCode, const std::string& key, std::string text);
    void SetDefaultLocale(std::string code) { _catalog.defaultLocale = std::move(code); }
    void SetFallbackLocale(std::string code) { _catalog.fallbackLocale = std::move(code); }

    base::Task<std::string> GetLocalizedStringAsync(std::string table, std::string key) override;

protected:
    base::Task<void> StartAsync() override;

private:
    static base::Task<void> Frames(int count);
};

// Makes a scripted package over `tableName` and installs it in the current world.
std::shared_ptr<ScriptedLocalizationPackage> InstallScriptedPackage(std::string tableName);

}  // namespace platform::localization
