/*
 * Moves configuration values through three stages: remoteValues, then _fetched when a fetch
 * finishes, then _active on activation, each with its own time. AllValues() and LastFetchTime()
 * read the active pair, so a fetch alone changes nothing a caller can see.
 */
#include "platform/remoteconfig/ScriptedRemoteConfigService.h"

#include <stdexcept>

namespace platform::remoteconfig {

void ScriptedRemoteConfigService::Set(std::string key, std::string text) {
    for (auto& [k, v] : remoteValues) {
        if (k == key) {
            v = ConfigValue(std::move(text));
            return;
        }
    }
    remoteValues.emplace_back(std::move(key), ConfigValue(std::move(text)));
}

base::Task<DependencyStatus> ScriptedRemoteConfigService::CheckAndFixDependenciesAsync() {
    ++dependencyChecks;
    return base::Task<DependencyStatus>::FromResult(dependencyStatus);
}

void ScriptedRemoteConfigService::FinishFetch() {
    _fetched = remoteValues;
    _fetchedTime = fetchTime;
}

base::Task<void> ScriptedRemoteConfigService::FetchAsync(std::chrono::seconds maxCacheAge) {
    ++fetchCalls;
    lastMaxCacheAge = maxCacheAge;
    // Failure is tested before holding, so with both set the fetch fails at once and _fetched
    // keeps its previous values.
    if (fetchFailure)
        return base::Task<void>::FromException(std::make_exception_ptr(std::runtime_error(*fetchFailure)));
    if (holdFetches) {
        _held.emplace();
        return _held->Task();
    }
    FinishFetch();
    return base::CompletedTask();
}

void ScriptedRemoteConfigService::CompleteHeldFetch() {
    if (!_held) return;
    auto source = *_held;
    // Cleared before SetResult, so code that runs on completion finds HasHeldFetch() false and the
    // new values already in _fetched.
    _held.reset();
    FinishFetch();
    source.SetResult();
}

base::Task<bool> ScriptedRemoteConfigService::ActivateAsync() {
    ++activateCalls;
    _active = _fetched;
    _activeTime = _fetchedTime;
    return base::Task<bool>::FromResult(true);
}

}  // namespace platform::remoteconfig
