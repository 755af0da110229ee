/*
 * Connects the core's service interfaces to the generated HTTP clients. GeneratedBackend makes an
 * adapter on request; the adapter owns one client, turns the core's plain values into the
 * service's model, makes the call and turns the answer back. Apart from the token adapter, they
 * are configured from a ClientConfig. InstallGeneratedBackendIfNone offers this backend to the
 * core together with two readers that extract the code and content of an ApiException, so the core
 * need not know that type.
 */
#include "sdk/core/GeneratedBackend.h"

#include "base/Errors.h"
#include "sdk/client/ApiException.h"
#include "sdk/client/Json.h"
#include "sdk/core/ServicePorts.h"
#include "sdk/services/BAuthServer/Api/SocialLoginRestControllerApi.h"
#include "sdk/services/BAuthServer/Api/TokenControllerApi.h"
#include "sdk/services/BAuthServer/Api/UserRestControllerApi.h"
#include "sdk/services/BConfigApi/Api/ProfilerLogRestControllerApi.h"
#include "sdk/services/BLevelApi/Api/ProgressLogRestControllerV2Api.h"
#include "sdk/services/BProfileApi/Api/ProfileRestControllerApi.h"
#include "sdk/services/BPurchaseVerificationApi/Api/PurchaseVerificationRestControllerApi.h"
// The user service's model keeps members the service has retired; they are
// never touched here, but the model's inline reader constructor names them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include "sdk/services/BUserApi/Api/UserRestControllerApi.h"
#include "sdk/services/BUserApi/Api/UserTagRestControllerApi.h"
#pragma GCC diagnostic pop

namespace Tavro::CoreModels {

namespace {

namespace Auth = Tavro::BAuthServer;

// The services have separate Configuration types with the same setters, hence the template. Only
// what the ClientConfig holds is set; without a token or key prefixes the configuration keeps its
// own defaults.
template <typename ConfigurationT>
std::shared_ptr<ConfigurationT> MakeConfiguration(const ClientConfig& config) {
    auto c = std::make_shared<ConfigurationT>();
    if (config.AccessToken) c->AccessToken(config.AccessToken);
    if (!config.ApiKeyPrefix.empty()) {
        auto prefix = std::make_shared<Tavro::Runtime::StringMap>();
        for (const auto& [k, v] : config.ApiKeyPrefix) prefix->Set(k, v);
        c->ApiKeyPrefix(prefix);
    }
    return c;
}

TokenResponse FromModel(const Auth::Model::TokenResponse& t) { return {t.AccessToken, t.RefreshToken}; }

// A null answer becomes an empty UserResponse instead of an error, and a missing user or token
// leaves that part at its default. Callers have to check the parts they need.
UserResponse FromModel(const std::shared_ptr<Auth::Model::UserResponse>& r) {
    UserResponse out;
    if (!r) return out;
    if (r->User) {
        User u;
        u.Id = r->User->Id.ToString();
        u.Username = r->User->Username;
        u.DeviceId = r->User->DeviceId;
        u.VendorAdId = r->User->VendorAdId;
        out.User = u;
    }
    if (r->Token) out.Token = FromModel(*r->Token);
    return out;
}

// An absent request stays absent, as a null pointer. The provider is converted through its number,
// so both enums must give the same number to the same provider: reordering one of them would still
// compile but send a different provider. The other enum casts in the adapters depend on the same
// rule.
std::shared_ptr<Auth::Model::SocialLoginRequest> ToModel(const std::optional<SocialLoginRequest>& r) {
    if (!r) return nullptr;
    return std::make_shared<Auth::Model::SocialLoginRequest>(
        static_cast<Auth::Model::SocialLoginRequest::ProviderEnum>(static_cast<int>(r->Provider)), r->Token);
}

class TokenApiAdapter : public ITokenApi {
public:
    base::Task<TokenResponse> GrantTokenByRefreshTokenAsync(std::optional<std::string> refreshToken,
                                                           std::optional<std::string> refreshToken2) override {
        // The local copy puts a reference to the client into the coroutine frame, so the client
        // stays alive if the adapter is released while the call is pending. After the co_await
        // nothing reads a member, and the other coroutines here follow the same pattern.
        auto api = _api;
        auto call = api->GrantTokenByRefreshTokenAsync(refreshToken, refreshToken2);
        auto response = co_await call.ResumeInline();
        // An exchange without an answer has no tokens to return, so it throws, unlike
        // CreateByDeviceIdAsync, which turns a null answer into an empty response.
        if (!response) throw base::NullReferenceException();
        co_return FromModel(*response);
    }
    // The token client has the default configuration: no game id, no token.
    std::shared_ptr<Auth::Api::TokenControllerApi> _api = std::make_shared<Auth::Api::TokenControllerApi>();
};

class AuthUserAdapter : public IAuthUserApi {
public:
    explicit AuthUserAdapter(const ClientConfig& c)
        : _api(std::make_shared<Auth::Api::UserRestControllerApi>(MakeConfiguration<Auth::Client::Configuration>(c))) {}
    base::Task<UserResponse> CreateByDeviceIdAsync(std::optional<UserRegistrationRequest> r) override {
        // Stays null when there is no request, so the generated client can tell an absent request
        // from one with empty fields.
        std::shared_ptr<Auth::Model::UserRegistrationRequest> model;
        if (r) {
            // The arguments are matched by position only. When the model's constructor changes,
            // compare the order here field by field, since swapped texts would still compile.
            model = std::make_shared<Auth::Model::UserRegistrationRequest>(
                r->Brand, r->Model, r->OsVersion, r->DeviceId, r->VendorAdId,
                static_cast<Auth::Model::UserRegistrationRequest::PlatformEnum>(static_cast<int>(r->Platform)), r->Idfv);
        }
        auto api = _api;
        auto call = api->CreateByDeviceIdAsync(model);
        auto response = co_await call.ResumeInline();
        co_return FromModel(response);
    }
    std::shared_ptr<Auth::Api::UserRestControllerApi> _api;
};

// Both calls return their result directly instead of a task, so the calling thread is held until
// the answer or an exception arrives.
class SocialAdapter : public ISocialLoginApi {
public:
    explicit SocialAdapter(const ClientConfig& c)
        : _api(std::make_shared<Auth::Api::SocialLoginRestControllerApi>(
              MakeConfiguration<Auth::Client::Configuration>(c))) {}
    UserResponse LinkUser(const std::optional<SocialLoginRequest>& r) override { return FromModel(_api->LinkUser(ToModel(r))); }
    bool SocialUserLinked(const std::optional<SocialLoginRequest>& r) override { return _api->SocialUserLinked(ToModel(r)); }
    std::shared_ptr<Auth::Api::SocialLoginRestControllerApi> _api;
};

class UserAdapter : public IUserApi {
public:
    explicit UserAdapter(const ClientConfig& c)
        : _api(std::make_shared<BUserApi::Api::UserRestControllerApi>(MakeConfiguration<BUserApi::Client::Configuration>(c))) {}
    // The id goes to the client unchanged, absent or not, and the service's text comes back as it
    // is.
    base::Task<std::string> UpdateDeviceIdAsync(std::optional<std::string> deviceId) override {
        auto api = _api;
        auto call = api->UpdateDeviceIdAsync(deviceId);
        auto text = co_await call.ResumeInline();
        co_return text;
    }
    std::shared_ptr<BUserApi::Api::UserRestControllerApi> _api;
};

class UserTagAdapter : public IUserTagApi {
public:
    explicit UserTagAdapter(const ClientConfig& c)
        : _api(std::make_shared<BUserApi::Api::UserTagRestControllerApi>(MakeConfiguration<BUserApi::Client::Configuration>(c))) {}
    // No stored tag gives nullopt. In a stored one, a missing tag or company becomes "", so a
    // record with the tag "vip" and no company yields "vip" and "", and the caller cannot tell
    // missing from empty.
    base::Task<std::optional<UserTag>> Get1Async() override {
        auto api = _api;
        auto call = api->Get1Async();
        auto tag = co_await call.ResumeInline();
        if (!tag) co_return std::nullopt;
        UserTag out;
        // An empty id leaves the field at its default; otherwise the text form of an empty id
        // would look like a real one.
        if (!tag->Id.IsEmpty()) out.Id = tag->Id.ToString();
        out.Tag = tag->Tag.value_or("");
        out.Company = tag->Company.value_or("");
        co_return out;
    }
    // Here absent and empty stay different, because the optionals are passed on as they are.
    base::Task<std::string> SaveAsync(std::optional<std::string> tag, std::optional<std::string> company) override {
        auto api = _api;
        auto call = api->SaveAsync(tag, company);
        auto text = co_await call.ResumeInline();
        co_return text;
    }
    std::shared_ptr<BUserApi::Api::UserTagRestControllerApi> _api;
};

class ProgressAdapter : public IProgressLogApi {
public:
    explicit ProgressAdapter(const ClientConfig& c)
        : _api(std::make_shared<BLevelApi::Api::ProgressLogRestControllerV2Api>(
              MakeConfiguration<BLevelApi::Client::Configuration>(c))) {}
    // The generated call returns a response object around the body; the caller gets just its data.
    base::Task<std::string> SubmitProgressWithHttpInfoAsync(std::optional<ProgressLog> log) override {
        using M = BLevelApi::Model::ProgressLog;
        std::shared_ptr<M> model;
        if (log) {
            // The platform is optional in the log and in the model, so it is converted only when
            // set and otherwise stays absent. The level type has no such case and is converted
            // directly.
            std::optional<M::PlatformEnum> platform;
            if (log->Platform) platform = static_cast<M::PlatformEnum>(static_cast<int>(*log->Platform));
            model = std::make_shared<M>(log->Level, static_cast<M::LevelTypeEnum>(static_cast<int>(log->LevelType)),
                                        platform, log->Network, log->Campaign, log->Channel);
        }
        auto api = _api;
        auto call = api->SubmitProgressWithHttpInfoAsync(model);
        auto response = co_await call.ResumeInline();
        co_return response.Data();
    }
    std::shared_ptr<BLevelApi::Api::ProgressLogRestControllerV2Api> _api;
};

// A profile crosses the border as JSON instead of field by field, so fields that the model writes
// out need no code here. The ordered JSON type keeps the keys in the order of the model's text.
// Text is a readable form produced by the model beside it.
Profile FromModel(const BProfileApi::Model::Profile& p) {
    Profile out;
    out.Value = nlohmann::ordered_json::parse(p.ToJson());
    out.Text = p.ToString();
    return out;
}

class ProfileAdapter : public IProfileApi {
public:
    explicit ProfileAdapter(const ClientConfig& c)
        : _api(std::make_shared<BProfileApi::Api::ProfileRestControllerApi>(
              MakeConfiguration<BProfileApi::Client::Configuration>(c))) {}
    base::Task<std::optional<Profile>> GetAsync() override {
        auto api = _api;
        auto call = api->GetAsync();
        auto profile = co_await call.ResumeInline();
        if (!profile) co_return std::nullopt;
        co_return FromModel(*profile);
    }
    base::Task<std::optional<Profile>> UpdateAsync(std::optional<Profile> profile) override {
        std::shared_ptr<BProfileApi::Model::Profile> model;
        if (profile) {
            // Only Value is sent: it is written as JSON and read back into the service's model. A
            // change made to Text alone has no effect on what is stored.
            model = Tavro::Runtime::DeserializeJson<std::shared_ptr<BProfileApi::Model::Profile>>(profile->Value.dump());
        }
        auto api = _api;
        auto call = api->UpdateAsync(model);
        auto stored = co_await call.ResumeInline();
        // The result is what the service answered, not the profile that was passed in; an empty
        // answer gives nullopt.
        if (!stored) co_return std::nullopt;
        co_return FromModel(*stored);
    }
    std::shared_ptr<BProfileApi::Api::ProfileRestControllerApi> _api;
};

// Checks purchases with one method per store. The methods return nothing, so a normal return means
// the client raised no error, and a failure reaches the caller as an exception.
class VerifyAdapter : public IPurchaseVerificationApi {
public:
    using M = BPurchaseVerificationApi::Model::PurchaseVerificationRequest;
    explicit VerifyAdapter(const ClientConfig& c)
        : _api(std::make_shared<BPurchaseVerificationApi::Api::PurchaseVerificationRestControllerApi>(
              MakeConfiguration<BPurchaseVerificationApi::Client::Configuration>(c))) {}
    // As a member this hides the ToModel for social logins inside the class, so calls here resolve
    // to this one. An absent request becomes null.
    static std::shared_ptr<M> ToModel(const std::optional<PurchaseVerificationRequest>& r) {
        if (!r) return nullptr;
        return std::make_shared<M>(r->ProductId, r->PurchaseToken, r->TransactionId, r->Price, r->PriceCurrencyCode,
                                   r->Level, static_cast<M::ProductTypeEnum>(static_cast<int>(r->ProductType)), r->Idfv);
    }
    // Blocking: the runtime waits on its transport thread, never on the main-thread queue.
    void VerifyGooglePurchase(const std::optional<PurchaseVerificationRequest>& r) override {
        _api->VerifyGooglePurchase(ToModel(r));
    }
    void VerifyAppStorePurchase(const std::optional<PurchaseVerificationRequest>& r) override {
        _api->VerifyAppStorePurchase(ToModel(r));
    }
    std::shared_ptr<BPurchaseVerificationApi::Api::PurchaseVerificationRestControllerApi> _api;
};

class ProfilerAdapter : public IProfilerLogApi {
public:
    explicit ProfilerAdapter(const ClientConfig& c)
        : _api(std::make_shared<BConfigApi::Api::ProfilerLogRestControllerApi>(
              MakeConfiguration<BConfigApi::Client::Configuration>(c))) {}
    base::Task<std::string> SaveAsync(std::optional<ProfilerLog> log) override {
        using M = BConfigApi::Model::ProfilerLog;
        std::shared_ptr<M> model;
        if (log) {
            // Samples and events are copied one by one in their original order. Empty lists are
            // still passed on as empty lists.
            std::vector<std::shared_ptr<BConfigApi::Model::PerformanceLogEntry>> perf;
            for (const auto& e : log->ProfilerData) {
                perf.push_back(std::make_shared<BConfigApi::Model::PerformanceLogEntry>(
                    e.Time, e.Fps, e.FrameTime, e.SystemMemory, e.GcMemory, e.TotalUsedMemory));
            }
            std::vector<std::shared_ptr<BConfigApi::Model::EventDataLogEntry>> events;
            for (const auto& e : log->EventData) {
                events.push_back(std::make_shared<BConfigApi::Model::EventDataLogEntry>(e.Time, e.Name));
            }
            // A time that cannot be parsed does not stop the upload: a text such as "yesterday" is
            // replaced by a default DateTime, and the rest of the log is sent as usual.
            auto at = base::DateTime::TryParseIso8601(log->ProfiledAt).value_or(base::DateTime());
            model = std::make_shared<M>(log->VersionName, log->VersionCode,
                                        static_cast<M::PlatformEnum>(static_cast<int>(log->Platform)), log->Device,
                                        log->Ram, at, perf, events);
        }
        auto api = _api;
        auto call = api->SaveAsync(model);
        auto text = co_await call.ResumeInline();
        co_return text;
    }
    std::shared_ptr<BConfigApi::Api::ProfilerLogRestControllerApi> _api;
};

// Holds no state. Each request gets a new adapter with its own client, so nothing is shared
// between two calls, and a caller with a changed ClientConfig has to ask for a new adapter.
class GeneratedBackend : public IClientBackend {
public:
    // Takes no ClientConfig, because the token client runs on its default configuration.
    std::shared_ptr<ITokenApi> TokenApi() override { return std::make_shared<TokenApiAdapter>(); }
    std::shared_ptr<IAuthUserApi> AuthUserApi(const ClientConfig& c) override { return std::make_shared<AuthUserAdapter>(c); }
    std::shared_ptr<ISocialLoginApi> SocialLoginApi(const ClientConfig& c) override {
        return std::make_shared<SocialAdapter>(c);
    }
    std::shared_ptr<IUserApi> UserApi(const ClientConfig& c) override { return std::make_shared<UserAdapter>(c); }
    std::shared_ptr<IUserTagApi> UserTagApi(const ClientConfig& c) override { return std::make_shared<UserTagAdapter>(c); }
    std::shared_ptr<IProgressLogApi> ProgressLogApi(const ClientConfig& c) override {
        return std::make_shared<ProgressAdapter>(c);
    }
    std::shared_ptr<IProfileApi> ProfileApi(const ClientConfig& c) override { return std::make_shared<ProfileAdapter>(c); }
    std::shared_ptr<IPurchaseVerificationApi> PurchaseVerificationApi(const ClientConfig& c) override {
        return std::make_shared<VerifyAdapter>(c);
    }
    std::shared_ptr<IProfilerLogApi> ProfilerLogApi(const ClientConfig& c) override {
        return std::make_shared<ProfilerAdapter>(c);
    }
};

}  // namespace

// The error readers are set in either case, even when another backend is already in place.
void InstallGeneratedBackendIfNone() {
    ClientBackend::InstallIfNone(std::make_shared<GeneratedBackend>());
    ClientBackend::SetErrorReaders(
        [](const std::exception_ptr& e) -> std::optional<int> {
            // The type behind an exception_ptr can only be examined by rethrowing it. The final
            // catch turns other exceptions into nullopt, so an ApiException with code 404 gives
            // 404 and an IOException gives no code. The pointer must not be null, as rethrowing
            // requires a stored exception.
            try {
                std::rethrow_exception(e);
            } catch (const Tavro::Runtime::ApiException& api) {
                return api.ErrorCode;
            } catch (...) {
                return std::nullopt;
            }
        },
        [](const std::exception_ptr& e) -> std::string {
            // Other exceptions give "", which looks the same as an ApiException without content.
            // The code reader above tells the two apart.
            try {
                std::rethrow_exception(e);
            } catch (const Tavro::Runtime::ApiException& api) {
                return api.ErrorContentText();
            } catch (...) {
                return {};
            }
        });
}

}  // namespace Tavro::CoreModels
