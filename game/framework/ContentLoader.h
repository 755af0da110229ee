#pragma once
// Reads the shipped JSON tables under the content folder into the data manager.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

class DataManager;

namespace detail {

// Fills every container of `data` from its file under `dir`. A missing file is
// logged and leaves an empty table; a file that does not parse fails with
// base::FormatException naming the file.
void LoadInto(DataManager& data, const std::filesystem::path& dir);

// Gives every container of `data` an empty table (the defaults a new asset has).
void FillEmpty(DataManager& data);

// The shipped content folder: the setting "contentDir" when given, else
// "content" beside the working folder or the source tree.
std::filesystem::path DefaultContentDir();

nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file);

}  // namespace detail
