#pragma once
// The shipped localization tables, read with the game's content reader:
//
//   DIR/locales.json   {"table": ..., "default": "en", "fallback": "en",
//                       "locales": [{"code": "tr", "name": "Türkçe (tr)", "culture": "tr"}, ...]}
//   DIR/<code>.json    {"Key": "text", ...} for each listed locale
//
// A key is added by writing it into en.json and tr.json (both stay complete);
// the other languages may lag behind and show the English text meanwhile. A
// locale without its file is logged and shows the fallback's texts; a file that
// does not parse, a text that is not a string, or a locale without a code fails
// the load (and so the package's start) with the file named.
#include <filesystem>

#include "platform/localization/LocalizationPackage.h"

namespace Game::Scripts::SDK::Localization {

inline constexpr char kLocalizationFolder[] = "localization";

platform::localization::Catalog LoadLocalizationCatalog(const std::filesystem::path& dir);

}  // namespace Game::Scripts::SDK::Localization
