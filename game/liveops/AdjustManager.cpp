/*
 * Connects the attribution service to analytics, remote configuration and the backend client.
 * Initialize starts the service and ends its first-session delay; attribution then arrives through
 * a callback, is turned into user properties, and starts a coroutine that refreshes remote
 * configuration until segmentation is ready. The logged flag in the preferences is set at the end
 * of that coroutine and stops later launches from applying attribution again. Identifier requests
 * run separately as tasks: the device id and the IDFV go through a cache with retries, while the
 * vendor id is asked for afresh on each call.
 */
#include "game/liveops/AdjustManager.h"

#include <cmath>

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "game/framework/MainManager.h"
#include "game/liveops/FirebaseManager.h"
#include "game/liveops/LiveOpsPorts.h"
#include "game/liveops/RemoteConfigManager.h"

namespace Game::Scripts::SDK {

namespace {

using platform::attribution::Attribution;
using platform::attribution::IAttributionService;
using engine::PlayerPrefs;

// What lives once per process: the first-session guard and the last reported
// attribution. Kept in the world, which is the process's run.
struct AttributionRun {
    // Shared by every AdjustManager of the same world, so a component created later finds the
    // guard already set and the attribution still there.
    explicit AttributionRun(engine::Engine&) {}
    bool endFirstSessionDelayCalled = false;
    std::optional<Attribution> attribution;
};
AttributionRun& Run() { return engine::World().Service<AttributionRun>(); }

bool IsEditor() { return engine::Application::isEditor(); }
// The editor is ruled out first, so neither platform check holds there and the editor branches
// decide the answers.
bool IsAndroid() { return !IsEditor() && engine::Application::platform() == engine::RuntimePlatform::Android; }
bool IsIOS() { return !IsEditor() && engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer; }

// Editor answers: the identifier's kind followed by the product name without
// blanks, cut to five characters.
std::string EditorPlaceholder(const std::string& prefix) {
    // A product called "Big Old Fort" with the prefix "EditorIdfa_" gives "EditorIdfa_BigOl".
    std::string name;
    for (char c : engine::Application::productName())
        if (c != ' ') name += c;
    return prefix + base::Utf8Left(name, 5);
}

std::string RemoveAll(std::string text, const std::string& part) {
    // The search resumes at the cut, where the following text has moved up. The part must not be
    // empty, as an empty one would be found forever.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
    return text;
}

std::string TextOrEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

std::shared_ptr<IAttributionService> AdjustManager::Service() const {
    return service ? service : platform::attribution::DefaultService();
}

// Preference-backed properties.
std::string AdjustManager::AdjustAdId() const { return PlayerPrefs::GetString(AdjustAdIdPpKey, ""); }
void AdjustManager::AdjustAdId(const std::string& value) { PlayerPrefs::SetString(AdjustAdIdPpKey, value); }
std::string AdjustManager::AdjustIDFV() const { return PlayerPrefs::GetString(AdjustIDFVPpKey, ""); }
void AdjustManager::AdjustIDFV(const std::string& value) { PlayerPrefs::SetString(AdjustIDFVPpKey, value); }
// The fallback text is returned without being stored, so HasNetworkInfo stays false until a real
// value is written.
std::string AdjustManager::NetworkInfo() { return PlayerPrefs::GetString(AdjustPpKeyNetwork, "TavroUnknownNetwork"); }
void AdjustManager::NetworkInfo(const std::string& value) { PlayerPrefs::SetString(AdjustPpKeyNetwork, value); }
std::string AdjustManager::CampaignInfo() { return PlayerPrefs::GetString(AdjustPpKeyCampaign, "TavroUnknownCampaign"); }
void AdjustManager::CampaignInfo(const std::string& value) { PlayerPrefs::SetString(AdjustPpKeyCampaign, value); }
std::string AdjustManager::TrackerNameInfo() {
    return PlayerPrefs::GetString(AdjustPpKeyTrackerName, "TavroUnknownTrackerName");
}
void AdjustManager::TrackerNameInfo(const std::string& value) { PlayerPrefs::SetString(AdjustPpKeyTrackerName, value); }
bool AdjustManager::AttributionLogged() { return PlayerPrefs::GetInt(PP_ATTR_LOGGED, 0) == 1; }
void AdjustManager::AttributionLogged(bool value) { PlayerPrefs::SetInt(PP_ATTR_LOGGED, value ? 1 : 0); }
std::string AdjustManager::AttributionNetwork() { return PlayerPrefs::GetString(PP_NET_NAME, ""); }
void AdjustManager::AttributionNetwork(const std::optional<std::string>& value) {
    PlayerPrefs::SetString(PP_NET_NAME, TextOrEmpty(value));
}
bool AdjustManager::HasNetworkInfo() { return PlayerPrefs::HasKey(AdjustPpKeyNetwork); }

// "Installs" goes before the blanks, so only the word as delivered is matched, not one formed by
// joining neighbouring pieces.
std::string AdjustManager::NormalizeNetwork(const std::optional<std::string>& network) {
    return RemoveAll(RemoveAll(TextOrEmpty(network), "Installs"), " ");
}

void AdjustManager::TestLog(const std::string& message) const {
    if (useTestAttribution) base::LogInfo("[AdjustTest] " + message);
}

// Both managers are stored before the service starts, because an attribution callback uses them in
// ApplyAttribution and the coroutine.
void AdjustManager::Initialize(RemoteConfigManager* rcm, FirebaseManager* firebase) {
    _rcm = rcm;
    _firebase = firebase;
    ConfigureAdjust();
    if (useTestAttribution) {
        TestLog("useTestAttribution = TRUE → fake attribution gönderilecek.");
        SendTestAttribution();
    }
}

void AdjustManager::ConfigureAdjust() {
    auto svc = Service();
    if (svc) {
        // The service keeps the callback and may call it after this component is gone; the
        // reference is tested first, where a plain this would dangle.
        engine::Ref<AdjustManager> self(this);
        auto changed = [self](const std::optional<Attribution>& a) {
            if (self) self->OnAttributionChanged(a);
        };
        platform::attribution::Config config;
        config.appToken = engine::Settings::Current().attributionAppToken;
        config.environment = platform::attribution::Environment::Production;
        config.logLevel = platform::attribution::LogLevel::Verbose;
        config.externalDeviceId = engine::SystemInfo::deviceUniqueIdentifier();
        config.attributionChanged = changed;
        // Pairs with EndFirstSessionDelay, which has to be called to let the first session
        // proceed.
        config.firstSessionDelayEnabled = true;
        svc->InitSdk(config);
        // Asks for an attribution the service may already hold, through the same handler as a
        // change. Once an install is marked as logged, only changes are listened for.
        if (!AttributionLogged()) svc->GetAttribution(changed);
    } else {
        base::LogError("[AdjustManager] No attribution service is installed.");
    }
    // Outside the branch on purpose: the backend client is started from there and must start even
    // without an attribution service.
    EndFirstSessionDelay();
}

void AdjustManager::EndFirstSessionDelay() {
    auto& run = Run();
    if (run.endFirstSessionDelayCalled) return;
    // Set before any work, so a nested or later call returns at once, and a failed backend start
    // is not tried again in this run.
    run.endFirstSessionDelayCalled = true;
    if (auto svc = Service()) svc->EndFirstSessionDelay();
    base::LogInfo("[AdjustManager] First session delay ended.");
    (void)GetAttributionInfos();
    // The call above is made for its side effect: it stores an attribution that has already
    // arrived before the backend starts.
    auto backend = BackendClient();
    if (!backend) {
        base::LogWarning("[AdjustManager] No backend client is installed; the backend is not started.");
        return;
    }
    // A backend that throws is logged and goes no further, so start-up carries on without it.
    try {
        backend->InitTavroApi();
    } catch (const std::exception& e) {
        base::LogError(std::string("[AdjustManager] The backend client did not start: ") + e.what());
    }
}

void AdjustManager::OnAttributionChanged(const std::optional<Attribution>& attribution) {
    // Kept even when the install is already logged, since GetAttributionInfos reads it from here.
    Run().attribution = attribution;
    if (AttributionLogged()) return;
    ApplyAttribution(attribution ? attribution->network : std::nullopt, attribution ? attribution->campaign : std::nullopt,
                     "OnAttributionChanged");
}

void AdjustManager::ApplyAttribution(const std::optional<std::string>& network,
                                     const std::optional<std::string>& campaign, const std::string& source) {
    // Without a network nothing is applied and the logged flag stays unset, so a later callback
    // can still deliver one. A missing campaign is accepted and sent as empty text.
    if (!network || network->empty()) {
        TestLog(source + ": network boş, attribution uygulanmadı.");
        return;
    }
    std::string networkName = NormalizeNetwork(network);
    // "Some Network Installs" becomes "c_adj_SomeNetwork" here, while the coroutine is given the
    // name without the prefix.
    std::string userNetwork = "c_adj_" + networkName;
    std::string campaignValue = TextOrEmpty(campaign);
    // Without analytics just the user properties are skipped; the refetch below still runs.
    if (_firebase) {
        _firebase->SetUserProperty("user_network", userNetwork);
        _firebase->SetUserProperty("user_campaign", campaignValue);
        _firebase->SetUserProperty("Adjust_Networks", userNetwork);
        _firebase->SetUserProperty("Adjust_Campaigns", campaignValue);
    }
    TestLog(source + ": network='" + *network + "' name='" + networkName + "' user_network='" + userNetwork +
            "' campaign='" + campaignValue + "'");
    StartCoroutine(CoRefetchUntilSegmentReady(networkName));
    base::LogInfo("[AdjustManager] Attribution applied (" + source + "): network=" + *network +
                  ", campaign=" + campaignValue);
}

// Waits frame by frame until remote configuration is ready, then refreshes it up to kRefetchTries
// times. The name is taken by value because the coroutine outlives the caller's string. The flag
// keeps a second attribution from starting a parallel loop.
engine::Routine AdjustManager::CoRefetchUntilSegmentReady(std::string normalizedNetwork) {
    if (_isRefetching) co_return;
    _isRefetching = true;
    TestLog("CoRefetchUntilSegmentReady başladı. normalizedNetwork='" + normalizedNetwork + "'");
    while (_rcm && !_rcm->IsReady) co_await engine::NextFrame();

    for (int attempt = 1; attempt <= kRefetchTries; ++attempt) {
        // Checked again on each round, and after the refresh, because the manager can disappear
        // while the coroutine is suspended.
        if (!_rcm) {
            TestLog("RCM null, döngü kırıldı.");
            break;
        }
        if (_rcm->IsSegmentationReady()) {
            TestLog(base::Format("Try {0}: IsSegmentationReady zaten TRUE, döngü kırılıyor.", attempt));
            break;
        }
        auto refresh = _rcm->RefreshAsync(true);
        co_await refresh;
        if (_rcm && _rcm->IsSegmentationReady()) break;
        // Doubles each time: 2, 4, 8, 16 and 32 seconds, 62 in all when segmentation never
        // arrives.
        int wait = 1 << attempt;
        TestLog(base::Format("Try {0}: seg hazır değil, {1} sn beklenecek.", attempt, wait));
        // Real time: the wait goes on while play is frozen.
        co_await engine::Delay(static_cast<float>(wait), engine::Clock::Unscaled);
    }

    // Recorded only after the loop, and whether or not segmentation came. If the game closes
    // earlier, the flag is still unset and the next launch asks for the attribution again.
    AttributionNetwork(normalizedNetwork);
    AttributionLogged(true);
    PlayerPrefs::Save();
    // Tested afresh because segmentation may have arrived during the last wait. Listeners are told
    // only when it is ready.
    if (_rcm && _rcm->IsSegmentationReady()) {
        TestLog("Segmentation hazır → RemoteConfigForceFelch event'i invoke ediliyor.");
        if (MainManager::Instance) MainManager::Instance->eventManager->InvokeEvent(EventTypes::RemoteConfigForceFelch);
    }
}

void AdjustManager::SendTestAttribution() {
    TestLog("SendTestAttribution çağrıldı. testAdjustNetwork='" + testAdjustNetwork + "', testAdjustCampaign='" +
            testAdjustCampaign + "'");
    // Goes straight to ApplyAttribution, so the test values are applied even when the logged flag
    // is set.
    ApplyAttribution(testAdjustNetwork, testAdjustCampaign, "TestAttribution");
}

AttributionInfo AdjustManager::GetAttributionInfos() {
    try {
        if (IsEditor()) return {"TavroEditorNetwork", "TavroEditorCampaign", "TavroEditorTrackerName"};
        // Stored values win over the live attribution, so the first triple written stays in use on
        // later launches.
        if (HasNetworkInfo()) return {NetworkInfo(), CampaignInfo(), TrackerNameInfo()};
        // The first call that finds a live attribution stores it; the network is normalized,
        // campaign and tracker name are kept as delivered.
        if (const auto& a = Run().attribution) {
            AttributionInfo live{NormalizeNetwork(a->network), TextOrEmpty(a->campaign), TextOrEmpty(a->trackerName)};
            NetworkInfo(live.Network);
            CampaignInfo(live.Campaign);
            TrackerNameInfo(live.Channel);
            return live;
        }
        // Not stored, so a later call can still pick up the real attribution.
        return {"TavroUnknownNetwork", "TavroUnknownCampaign", "TavroUnknownTrackerName"};
    } catch (const std::exception& e) {
        base::LogError(base::Format("GetNetworkInfos exception : {0}", e.what()));
        return {"TavroErrorNetwork", "TavroErrorCampaign", "TavroErrorTrackerName"};
    }
}

// Identifiers. The service answers through a callback, possibly on another
// thread; the awaiting code resumes on the main thread.
base::Task<std::string> AdjustManager::Ask(void (IAttributionService::*getter)(platform::attribution::TextCallback)) {
    auto svc = Service();
    // CachedOrFetch treats this empty text like any unanswered request and tries again.
    if (!svc) return base::Task<std::string>::FromResult(std::string());
    // The callback holds its own copy of the completion source, so it can answer after this method
    // has returned.
    base::TaskCompletionSource<std::string> answer;
    ((*svc).*getter)([answer](const std::string& value) mutable { answer.TrySetResult(value); });
    return answer.Task();
}

base::Task<std::string> AdjustManager::GetAdjustIdAsync() {
    if (IsEditor()) return base::Task<std::string>::FromResult(EditorPlaceholder("EditorAdjustId_"));
    return Ask(&IAttributionService::GetAdid);
}

base::Task<std::string> AdjustManager::GetGoogleAdIdAsync() {
    if (IsEditor()) return base::Task<std::string>::FromResult(EditorPlaceholder("EditorGoogleAdId_"));
    return Ask(&IAttributionService::GetGoogleAdId);
}

base::Task<std::string> AdjustManager::GetAdjustIDFAAsync() {
    if (IsEditor()) return base::Task<std::string>::FromResult(EditorPlaceholder("EditorIdfa_"));
    return Ask(&IAttributionService::GetIdfa);
}

base::Task<std::string> AdjustManager::GetAdjustIDFVAsync() {
    if (IsEditor()) return base::Task<std::string>::FromResult(EditorPlaceholder("EditorIdfv_"));
    // The IDFV exists only on Apple's platform, so elsewhere the service is not asked.
    if (!IsIOS()) return base::Task<std::string>::FromResult(std::string());
    return Ask(&IAttributionService::GetIdfv);
}

// The key and the log text are taken by value: the coroutine is suspended across awaits, when the
// caller's temporaries are already gone.
base::Task<std::string> AdjustManager::CachedOrFetch(std::string key, base::Task<std::string> (AdjustManager::*request)(),
                                                    std::string failureLog) {
    std::string cached = PlayerPrefs::GetString(key, "");
    if (!cached.empty()) co_return cached;
    for (int attempt = 0; attempt < kIdentifierAttempts; ++attempt) {
        auto ask = (this->*request)();
        std::string id = co_await ask;
        if (!id.empty()) {
            PlayerPrefs::SetString(key, id);
            co_return id;
        }
        // Follows every empty answer, the last included, so ten failures add 20 seconds of waiting
        // before the error is logged and empty text returned. Nothing is cached then, and the next
        // call starts over.
        co_await engine::Delay(kIdentifierRetrySeconds, engine::Clock::Unscaled);
    }
    base::LogError(failureLog);
    co_return std::string();
}

base::Task<std::string> AdjustManager::GetCachedOrFetchAdjustIdAsync() {
    return CachedOrFetch(AdjustAdIdPpKey, &AdjustManager::GetAdjustIdAsync, "AdjustAdId could not be retrieved after retries.");
}

base::Task<std::string> AdjustManager::GetCachedOrFetchAdjustIDFVAsync() {
    // Returning here spares other platforms, and the editor, the full round of retries for an
    // identifier they cannot get.
    if (!IsIOS()) return base::Task<std::string>::FromResult(std::string());
    return CachedOrFetch(AdjustIDFVPpKey, &AdjustManager::GetAdjustIDFVAsync,
                         "AdjustAdIDFV could not be retrieved after retries.");
}

base::Task<std::string> AdjustManager::GetVendorIdAsync() {
    if (IsEditor()) return base::Task<std::string>::FromResult(EditorPlaceholder("EditorVendorId_"));
    // Android answers with the Google advertising id and iOS with the IDFA. Neither is cached or
    // retried, so an empty answer reaches the caller directly.
    if (IsAndroid()) return GetGoogleAdIdAsync();
    if (IsIOS()) return GetAdjustIDFAAsync();
    return base::Task<std::string>::FromResult(std::string());
}

base::Task<std::string> AdjustManager::GetDeviceId() { return GetCachedOrFetchAdjustIdAsync(); }
base::Task<std::string> AdjustManager::GetVendorId() { return GetVendorIdAsync(); }
base::Task<std::string> AdjustManager::GetIdfv() { return GetCachedOrFetchAdjustIDFVAsync(); }

}  // namespace Game::Scripts::SDK
