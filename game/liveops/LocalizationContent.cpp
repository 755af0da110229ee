/*
 * Builds a localization catalog from one directory: the locale list is read first, then the text
 * file of each listed locale in list order. Structural faults go through Refuse, which throws,
 * while an absent text file is only logged. The catalog is a local until it is returned, so a
 * throw leaves the caller with nothing half filled.
 */
#include "game/liveops/LocalizationContent.h"

#include <set>
#include <string>

#include "base/Errors.h"
#include "base/Log.h"
#include "game/framework/ContentLoader.h"

namespace Game::Scripts::SDK::Localization {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path& file, const std::string& what) {
    throw base::FormatException("[LocalizationContent] " + file.string() + ": " + what);
}

// An absent field and a null one both give an empty string; only another type is refused. The
// caller decides whether empty is allowed, and of these fields only the locale's code is checked
// for it.
std::string OptionalText(const nlohmann::ordered_json& object, const char* field, const std::filesystem::path& file) {
    auto it = object.find(field);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) Refuse(file, std::string("\"") + field + "\" is not a string");
    return it->get<std::string>();
}

}  // namespace

platform::localization::Catalog LoadLocalizationCatalog(const std::filesystem::path& dir) {
    const auto listFile = dir / "locales.json";
    const auto list = ::detail::ReadJsonFile(listFile);
    if (!list.is_object()) Refuse(listFile, "not a JSON object");

    platform::localization::Catalog catalog;
    catalog.tableName = OptionalText(list, "table", listFile);
    catalog.defaultLocale = OptionalText(list, "default", listFile);
    catalog.fallbackLocale = OptionalText(list, "fallback", listFile);
    auto locales = list.find("locales");
    if (locales == list.end() || !locales->is_array()) Refuse(listFile, "\"locales\" is not a list");

    std::set<std::string> codes;
    for (const auto& entry : *locales) {
        if (!entry.is_object()) Refuse(listFile, "a locale is not a JSON object");
        platform::localization::Locale locale{OptionalText(entry, "code", listFile),
                                              OptionalText(entry, "name", listFile),
                                              OptionalText(entry, "culture", listFile)};
        // Must come before the path is built: an empty code would name the file ".json".
        if (locale.code.empty()) Refuse(listFile, "a locale has no code");
        if (!codes.insert(locale.code).second) Refuse(listFile, "the locale " + locale.code + " is listed twice");

        const auto textFile = dir / (locale.code + ".json");
        if (!std::filesystem::exists(textFile)) {
            base::LogError("[LocalizationContent] Missing texts for " + locale.code + ": " + textFile.string());
        } else {
            const auto texts = ::detail::ReadJsonFile(textFile);
            if (!texts.is_object()) Refuse(textFile, "not a JSON object");
            // Creates the entry even if the file holds {}, so an empty file gives an empty table,
            // while a missing file gives no entry at all.
            auto& table = catalog.texts[locale.code];
            for (auto it = texts.begin(); it != texts.end(); ++it) {
                if (!it->is_string()) Refuse(textFile, "the text of \"" + it.key() + "\" is not a string");
                table[it.key()] = it->get<std::string>();
            }
        }
        // Comes last because the move empties locale, whose code serves above as file name and
        // table key.
        catalog.locales.push_back(std::move(locale));
    }
    return catalog;
}

}  // namespace Game::Scripts::SDK::Localization
