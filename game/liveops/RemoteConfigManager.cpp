/*
 * Runs the fetch as a coroutine and serves typed reads from a local copy of the values. Initialize
 * starts it once without waiting, while RefreshAsync can be awaited and repeated; both go through
 * InitializeAsync, where _initializing keeps two runs from overlapping. A run waits for readiness,
 * fetches, activates, replaces _allValues and only then sets IsReady. Reads of a key go through
 * Find, which finds nothing until that flag is set, so callers get their defaults before the first
 * success.
 */
#include "game/liveops/RemoteConfigManager.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "base/Format.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "game/framework/MainManager.h"
#include "game/liveops/FirebaseManager.h"

using platform::remoteconfig::ConfigValue;
using platform::remoteconfig::DateTimeKind;
using platform::remoteconfig::DependencyStatus;

namespace {
constexpr float kServiceReadyWaitSeconds = 15.0f;

// The result points into the caller's characters, so the text must outlive it. The casts to
// unsigned char are needed because isspace is undefined for negative values.
std::string_view TrimView(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

bool IsBlank(std::string_view t) { return TrimView(t).empty(); }

// Double to int32 as the service's integer reading converts: nearest, halves to
// even; none when it does not fit.
std::optional<int> ToInt32RoundingEven(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    // 2.5 becomes 2 and 3.5 becomes 4. The range test follows the rounding on purpose:
    // 2147483647.4 rounds down and fits, while 2147483647.5 rounds up to 2147483648 and gives
    // none.
    double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
    if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
        r > static_cast<double>(std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(r);
}
}  // namespace

void RemoteConfigManager::Initialize(bool forceRefresh) {
    // _bootstrapped stays set even when the run fails, so later calls here do nothing; another
    // attempt has to go through RefreshAsync.
    if (_bootstrapped || _initializing) return;
    _bootstrapped = true;
    base::FireAndForget(InitializeAsync(forceRefresh), "[RemoteConfig]");
}

base::Task<void> RemoteConfigManager::RefreshAsync(bool forceRefresh) {
    _bootstrapped = true;
    // Tasks are held in locals across co_await: g++ 12 destroys a temporary
    // inside a co_await expression twice.
    auto run = InitializeAsync(forceRefresh);
    // With forceRefresh false this finishes at once if values are already there. It also finishes
    // at once while another run is under way, without waiting for that run's result.
    co_await run;
}

base::Task<void> RemoteConfigManager::EnsureServiceReadyAsync(platform::remoteconfig::IRemoteConfigService& svc) {
    // The analytics component's readiness: the hook when set, else the
    // registry's FirebaseManager when there is one; without either, no wait.
    std::function<bool()> ready = analyticsReady;
    if (!ready && MainManager::Instance && MainManager::Instance->firebaseManager) {
        engine::Ref<Game::Scripts::SDK::FirebaseManager> firebase = MainManager::Instance->firebaseManager;
        // The lambda holds its own reference, so the component can be asked on every frame of the
        // wait. An empty reference counts as ready.
        ready = [firebase] { return !firebase || firebase->IsReady; };
    }
    if (ready) {
        float start = engine::Time::realtimeSinceStartup();
        // Checks once per frame. Running out of time is not an error: after about 15 seconds the
        // dependency check below goes ahead anyway.
        while (!ready() && engine::Time::realtimeSinceStartup() - start <= kServiceReadyWaitSeconds)
            co_await engine::NextFrame();
    }
    auto check = svc.CheckAndFixDependenciesAsync();
    auto status = co_await check;
    // The exception ends the run before any fetch; InitializeAsync catches and logs it.
    if (status != DependencyStatus::Available)
        throw std::runtime_error(std::string("Remote config dependencies are not available: ") +
                                 platform::remoteconfig::DependencyStatusName(status));
}

base::Task<void> RemoteConfigManager::InitializeAsync(bool forceRefresh) {
    if (!forceRefresh && IsReady) co_return;
    if (_initializing) co_return;
    // Set before the first co_await, so a call that arrives while this one is suspended returns at
    // the check above.
    _initializing = true;
    // Keeps the service alive across the awaits even if it is swapped meanwhile.
    auto svc = service ? service : platform::remoteconfig::DefaultService();
    try {
        if (!svc) throw std::runtime_error("no remote configuration service");
        auto ready = EnsureServiceReadyAsync(*svc);
        co_await ready;
        auto fetch = svc->FetchAsync(forceRefresh ? std::chrono::seconds(0) : std::chrono::hours(12));
        co_await fetch;
        auto activate = svc->ActivateAsync();
        co_await activate;

        // Built aside and moved in whole, so an exception while copying leaves the old cache in
        // place. Keys the service no longer lists disappear with the old map.
        std::map<std::string, ConfigValue> values;
        for (auto& [k, v] : svc->AllValues()) values.insert_or_assign(k, v);
        _allValues = std::move(values);

        auto t = svc->LastFetchTime();
        std::int64_t micros = t.unixMicros;
        // Local time minus its offset is UTC: 12:00 at +180 minutes loses 10,800,000,000
        // microseconds and becomes 09:00.
        if (t.kind == DateTimeKind::Local) micros -= static_cast<std::int64_t>(t.localOffsetMinutes) * 60'000'000;
        LastFetchTimeUtc = UtcTime(std::chrono::microseconds(micros));
        // Nothing here sets this back to false, so after a failed refresh the values of the last
        // successful run are still served.
        IsReady = true;
        base::LogInfo(base::Format("[RemoteConfig] Ready. Keys cached: {0}, LastFetch: {1}",
                                   static_cast<std::int64_t>(_allValues.size()), FormatRoundTrip(LastFetchTimeUtc)));
    } catch (const std::exception& e) {
        base::LogError(std::string("[RemoteConfig] Initialize failed: ") + e.what());
    } catch (...) {
        base::LogError("[RemoteConfig] Initialize failed: unknown error");
    }
    // Both handlers swallow the exception, so this line is reached on failure too and a later run
    // can start. An awaiting caller therefore sees no exception.
    _initializing = false;
}

// The pointer refers into _allValues and dies when a refresh replaces the map, so use it at once
// and do not keep it across a co_await.
const ConfigValue* RemoteConfigManager::Find(const std::string& key) const {
    if (!IsReady) return nullptr;
    auto it = _allValues.find(key);
    return it == _allValues.end() ? nullptr : &it->second;
}

bool RemoteConfigManager::GetBool(const std::string& key, bool defaultValue) const {
    const auto* v = Find(key);
    if (!v) return defaultValue;
    return v->BooleanValue().value_or(defaultValue);
}

// Only this overload tells a missing key from a stored empty text; the one with a default returns
// the empty text as it is.
std::optional<std::string> RemoteConfigManager::GetString(const std::string& key) const {
    const auto* v = Find(key);
    if (!v) return std::nullopt;
    return v->StringValue();
}

std::string RemoteConfigManager::GetString(const std::string& key, const std::string& defaultValue) const {
    return GetString(key).value_or(defaultValue);
}

int RemoteConfigManager::GetInt(const std::string& key, int defaultValue) const {
    const auto* v = Find(key);
    if (!v) return defaultValue;
    // The integer reading is tried first. If it is missing or too large for int, the double
    // reading gets a chance: 2.5 gives 2, and 3000000000 fits neither way and gives the default.
    if (auto l = v->LongValue()) {
        if (*l >= std::numeric_limits<int>::min() && *l <= std::numeric_limits<int>::max())
            return static_cast<int>(*l);
    }
    if (auto d = v->DoubleValue()) {
        if (auto i = ToInt32RoundingEven(*d)) return *i;
    }
    return defaultValue;
}

float RemoteConfigManager::GetFloat(const std::string& key, float defaultValue) const {
    const auto* v = Find(key);
    if (!v) return defaultValue;
    if (auto d = v->DoubleValue()) {
        // Narrowed as the platform narrows: beyond float's range is an infinity
        // (a plain cast of such a double is undefined).
        if (std::isfinite(*d) && std::fabs(*d) > std::numeric_limits<float>::max())
            return *d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        // NaN and stored infinities also arrive here and are returned as such, not replaced by the
        // default.
        return static_cast<float>(*d);
    }
    return defaultValue;
}

std::vector<int> RemoteConfigManager::ParseIntArray(const std::optional<std::string>& rcValue,
                                                    const std::optional<std::vector<int>>& fallback) {
    // Only missing or blank text uses the fallback. "[]" is a real answer and returns an empty
    // list.
    if (!rcValue || IsBlank(*rcValue)) return fallback.value_or(std::vector<int>{});
    std::string_view text = TrimView(*rcValue);
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    std::vector<int> out;
    if (IsBlank(text)) return out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
        auto comma = text.find(',', pos);
        auto end = comma == std::string_view::npos ? text.size() : comma;
        auto entry = TrimView(text.substr(pos, end - pos));
        int value = 0;
        // Entries that are empty or do not parse are dropped without shifting to the fallback, so
        // "[1, ,4]" gives 1 and 4, and positions in the result may differ from those in the text.
        if (!entry.empty() && base::TryParseInt(entry, value)) out.push_back(value);
        pos = comma == std::string_view::npos ? text.size() : comma + 1;
    }
    return out;
}

bool RemoteConfigManager::IsSegmentationReady() const {
    // Either flag is enough. A missing key counts as false, and so does everything before the
    // first successful fetch.
    return GetBool("seg_ready", false) || GetBool("is_user_property_set", false);
}

std::string RemoteConfigManager::FormatRoundTrip(UtcTime time) {
    using namespace std::chrono;
    // floor goes to the earlier midnight even for times before 1970, so the time of day below is
    // never negative.
    auto day = floor<days>(time);
    year_month_day ymd{day};
    auto tod = time - day;
    auto h = duration_cast<hours>(tod);
    auto m = duration_cast<minutes>(tod - h);
    auto s = duration_cast<seconds>(tod - h - m);
    auto us = duration_cast<microseconds>(tod - h - m - s);
    char buf[40];
    // The fraction has seven digits, so microseconds are multiplied by ten: 123456 prints as
    // .1234560. The epoch itself gives 1970-01-01T00:00:00.0000000Z.
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(h.count()),
                  static_cast<int>(m.count()), static_cast<int>(s.count()),
                  static_cast<long long>(us.count() * 10));
    return buf;
}
