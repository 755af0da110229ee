#pragma once
// Test stand-in: the test sets the values the remote side holds, the status of
// the dependency check and whether a fetch fails; it can also hold a fetch open
// and complete it later to see what callers do meanwhile.
#include <exception>
#include <optional>
#include <string>

#include "platform/remoteconfig/RemoteConfigService.h"

namespace platform::remoteconfig {

class ScriptedRemoteConfigService : public IRemoteConfigService {
public:
    // What the remote side holds; a fetch copies it, an activation publishes it.
    ConfigValues remoteValues;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    std::optional<std::string> fetchFailure;  // message of the next fetches' failure
    ServiceTime fetchTime{};                   // reported as the last fetch time
    bool holdFetches = false;                  // fetches stay pending until CompleteHeldFetch()

    int dependencyChecks = 0;
    int fetchCalls = 0;
    int activateCalls = 0;
    std::optional<std::chrono::seconds> lastMaxCacheAge;

    void Set(std::string key, std::string text);
    void CompleteHeldFetch();
    bool HasHeldFetch() const { return _held.has_value(); }

    base::Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
    base::Task<void> FetchAsync(std::chrono::seconds maxCacheAge) override;
    base::Task<bool> ActivateAsync() override;
    ConfigValues AllValues() const override { return _active; }
    ServiceTime LastFetchTime() const override { return _activeTime; }

private:
    void FinishFetch();
    ConfigValues _fetched;
    ConfigValues _active;
    ServiceTime _fetchedTime{};
    ServiceTime _activeTime{};
    std::optional<base::TaskCompletionSource<void>> _held;
};

}  // namespace platform::remoteconfig
