#pragma once
// Reads the shipped JSON tables under the content folder into the data manager.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "base/Errors.h"
#include "base/Log.h"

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

// Fills `slot` from the table `name` under `dir` with T::FromJson. No folder
// gives an empty table; a missing file is logged and gives an empty table; a
// file that does not read fails with base::FormatException naming the file.
template <typename T>
void LoadTable(std::shared_ptr<T>& slot, const std::filesystem::path& dir, const char* name) {
    if (dir.empty()) {
        slot = T::FromJson(nlohmann::ordered_json::object());
        return;
    }
    const auto file = dir / name;
    if (!std::filesystem::exists(file)) {
        base::LogError("[ContentLoader] Missing content file: " + file.string());
        slot = T::FromJson(nlohmann::ordered_json::object());
        return;
    }
    const auto json = ReadJsonFile(file);
    try {
        slot = T::FromJson(json);
    } catch (const base::Exception& e) {
        throw base::FormatException("[ContentLoader] " + file.string() + ": " + e.Message());
    } catch (const nlohmann::json::exception& e) {
        throw base::FormatException("[ContentLoader] " + file.string() + ": " + e.what());
    }
}

}  // namespace detail
