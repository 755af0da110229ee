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

// The shipped content folder: QUARRY_CONTENTDIR when set, else the content/
// folder of the source tree the game was built from, wherever the program runs.
std::filesystem::path DefaultContentDir();

// The document in `file`; throws base::IOException when it cannot be opened and
// base::FormatException when it is not JSON or nests past the shared depth
// limit, each naming the file.
nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file);

// `read` applied to `json`, the document read from `file`; a failure of `read`
// (a field of the wrong type or out of range) throws base::FormatException
// naming the file.
template <typename F>
auto ReadContent(const nlohmann::ordered_json& json, const std::filesystem::path& file, F read) {
    try {
        return read(json);
    } catch (const base::Exception& e) {
        throw base::FormatException("[ContentLoader] " + file.string() + ": " + e.Message());
    } catch (const nlohmann::json::exception& e) {
        throw base::FormatException("[ContentLoader] " + file.string() + ": " + e.what());
    }
}

// `read` applied to the document in `file`; a failure of the file or of `read`
// throws naming the file.
template <typename F>
auto ReadContentFile(const std::filesystem::path& file, F read) {
    return ReadContent(ReadJsonFile(file), file, read);
}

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
    slot = ReadContentFile(file, [](const nlohmann::ordered_json& json) { return T::FromJson(json); });
}

}  // namespace detail
