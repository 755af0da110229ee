#pragma once
// Desktop stand-in for the runner: "fetching" reads a JSON object from a file in
// the data folder. Strings are taken as they are, numbers and booleans as their
// JSON text, objects and arrays as their compact JSON text (so a game
// configuration can be written inline). An absent file is an empty remote side,
// so every reader keeps its default; a file that does not parse, or nests deeper
// than the shared JSON depth limit, fails the fetch.
#include <filesystem>

#include "platform/remoteconfig/RemoteConfigService.h"

namespace platform::remoteconfig {

class DesktopRemoteConfigService : public IRemoteConfigService {
public:
    static constexpr const char* kFileName = "remote_config.json";

    explicit DesktopRemoteConfigService(std::filesystem::path file) : _file(std::move(file)) {}

    base::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    base::Task<void> FetchAsync(std::chrono::seconds maxCacheAge) override;
    base::Task<bool> ActivateAsync() override;
    ConfigValues AllValues() const override { return _active; }
    ServiceTime LastFetchTime() const override { return _activeTime; }

    // Parses the file's text into values; throws base::FormatException for
    // malformed JSON, a non-object or nesting over the limit.
    static ConfigValues ParseDocument(const std::string& text);

private:
    std::filesystem::path _file;
    ConfigValues _fetched, _active;
    ServiceTime _fetchedTime{}, _activeTime{};
};

}  // namespace platform::remoteconfig
