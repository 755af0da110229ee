#pragma once
// A scripted backend behind the client core's service faces: every call is
// recorded with the configuration of the client that made it, and answered by
// the handler the test set (a default success otherwise).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Task.h"
#include "sdk/core/AuthErrors.h"
#include "sdk/core/ServicePorts.h"

namespace coretest {

using namespace Tavro::CoreModels;

struct Call {
    std::string op;
    ClientConfig config;
    nlohmann::ordered_json body;
};

class FakeBackend : public IClientBackend, public std::enable_shared_from_this<FakeBackend> {
public:
    std::vector<Call> calls;
    std::function<base::Task<TokenResponse>(std::optional<std::string>)> onRefresh;
    std::function<base::Task<UserResponse>(const UserRegistrationRequest&)> onRegister;
    std::function<base::Task<std::string>(const ProgressLog&)> onProgress;
    std::function<void(const std::string& op, const PurchaseVerificationRequest&)> onVerify;
    std::function<base::Task<std::optional<Profile>>()> onProfileGet;
    std::function<base::Task<std::string>(const ProfilerLog&)> onProfiler;
    std::function<UserResponse(const SocialLoginRequest&)> onLink;
    std::function<base::Task<std::string>(const std::string&)> onUpdateDeviceId;

    std::vector<Call> CallsOf(const std::string& op) const {
        std::vector<Call> out;
        for (auto& c : calls) {
            if (c.op == op) out.push_back(c);
        }
        return out;
    }

    static UserResponse Registered(const std::string& id, const std::string& access, const std::string& refresh) {
        UserResponse r;
        User u;
        u.Id = id;
        u.Username = "player-1";
        u.DeviceId = "dev-1";
        u.VendorAdId = "vendor-1";
        r.User = u;
        r.Token = TokenResponse{access, refresh};
        return r;
    }

    std::shared_ptr<ITokenApi> TokenApi() override;
    std::shared_ptr<IAuthUserApi> AuthUserApi(const ClientConfig& config) override;
    std::shared_ptr<ISocialLoginApi> SocialLoginApi(const ClientConfig& config) override;
    std::shared_ptr<IUserApi> UserApi(const ClientConfig& config) override;
    std::shared_ptr<IUserTagApi> UserTagApi(const ClientConfig& config) override;
    std::shared_ptr<IProgressLogApi> ProgressLogApi(const ClientConfig& config) override;
    std::shared_ptr<IProfileApi> ProfileApi(const ClientConfig& config) override;
    std::shared_ptr<IPurchaseVerificationApi> PurchaseVerificationApi(const ClientConfig& config) override;
    std::shared_ptr<IProfilerLogApi> ProfilerLogApi(const ClientConfig& config) override;
};

namespace detail {

struct Base {
    std::shared_ptr<FakeBackend> b;
    ClientConfig config;
    void Record(std::string op, nlohmann::ordered_json body = {}) { b->calls.push_back({std::move(op), config, body}); }
};

struct Token : ITokenApi, Base {
    base::Task<TokenResponse> GrantTokenByRefreshTokenAsync(std::optional<std::string> rt,
                                                           std::optional<std::string>) override {
        Record("refresh", rt ? nlohmann::ordered_json(*rt) : nlohmann::ordered_json());
        if (b->onRefresh) return b->onRefresh(rt);
        return base::Task<TokenResponse>::FromResult(TokenResponse{"new-access", "new-refresh"});
    }
};
struct AuthUser : IAuthUserApi, Base {
    base::Task<UserResponse> CreateByDeviceIdAsync(std::optional<UserRegistrationRequest> request) override {
        Record("register", request ? request->ToJsonValue() : nlohmann::ordered_json());
        if (b->onRegister) return b->onRegister(*request);
        return base::Task<UserResponse>::FromResult(
            FakeBackend::Registered("3f2504e0-4f89-11d3-9a0c-0305e82c3301", "reg-access", "reg-refresh"));
    }
};
struct Social : ISocialLoginApi, Base {
    UserResponse LinkUser(const std::optional<SocialLoginRequest>& r) override {
        Record("link");
        return b->onLink(*r);
    }
    bool SocialUserLinked(const std::optional<SocialLoginRequest>&) override {
        Record("is-linked");
        return true;
    }
};
struct UserSvc : IUserApi, Base {
    base::Task<std::string> UpdateDeviceIdAsync(std::optional<std::string> id) override {
        Record("update-device-id", id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json());
        if (b->onUpdateDeviceId) return b->onUpdateDeviceId(*id);
        return base::Task<std::string>::FromResult("ok");
    }
};
struct UserTagSvc : IUserTagApi, Base {
    base::Task<std::optional<UserTag>> Get1Async() override {
        Record("get-tag");
        return base::Task<std::optional<UserTag>>::FromResult(UserTag{std::nullopt, "tag-1", "co"});
    }
    base::Task<std::string> SaveAsync(std::optional<std::string> tag, std::optional<std::string> company) override {
        Record("save-tag", {{"tag", tag.value_or("<none>")}, {"company", company.value_or("<none>")}});
        return base::Task<std::string>::FromResult("ok");
    }
};
struct Progress : IProgressLogApi, Base {
    base::Task<std::string> SubmitProgressWithHttpInfoAsync(std::optional<ProgressLog> log) override {
        Record("progress", log->ToJsonValue());
        if (b->onProgress) return b->onProgress(*log);
        return base::Task<std::string>::FromResult("ok");
    }
};
struct ProfileSvc : IProfileApi, Base {
    base::Task<std::optional<Profile>> GetAsync() override {
        Record("profile-get");
        if (b->onProfileGet) return b->onProfileGet();
        Profile p;
        p.Value = {{"displayName", "Rider"}};
        return base::Task<std::optional<Profile>>::FromResult(p);
    }
    base::Task<std::optional<Profile>> UpdateAsync(std::optional<Profile> p) override {
        if (!p) {
            return base::Task<std::optional<Profile>>::FromException(std::make_exception_ptr(TavroApiClient::ApiError(
                "Missing required parameter 'profile' when calling ProfileRestControllerApi->Update", "", 400)));
        }
        Record("profile-put", p->Value);
        return base::Task<std::optional<Profile>>::FromResult(p);
    }
};
struct Verify : IPurchaseVerificationApi, Base {
    void VerifyGooglePurchase(const std::optional<PurchaseVerificationRequest>& r) override { Run("verify-google", *r); }
    void VerifyAppStorePurchase(const std::optional<PurchaseVerificationRequest>& r) override {
        Run("verify-appstore", *r);
    }
    void Run(const std::string& op, const PurchaseVerificationRequest& r) {
        Record(op, r.ToJsonValue());
        if (b->onVerify) b->onVerify(op, r);
    }
};
struct Profiler : IProfilerLogApi, Base {
    base::Task<std::string> SaveAsync(std::optional<ProfilerLog> log) override {
        Record("profiler", log->ToJsonValue());
        if (b->onProfiler) return b->onProfiler(*log);
        return base::Task<std::string>::FromResult("ok");
    }
};

template <typename T>
std::shared_ptr<T> Make(FakeBackend* self, const ClientConfig& config) {
    auto p = std::make_shared<T>();
    p->b = self->shared_from_this();
    p->config = config;
    return p;
}

}  // namespace detail

inline std::shared_ptr<ITokenApi> FakeBackend::TokenApi() { return detail::Make<detail::Token>(this, {}); }
inline std::shared_ptr<IAuthUserApi> FakeBackend::AuthUserApi(const ClientConfig& c) {
    return detail::Make<detail::AuthUser>(this, c);
}
inline std::shared_ptr<ISocialLoginApi> FakeBackend::SocialLoginApi(const ClientConfig& c) {
    return detail::Make<detail::Social>(this, c);
}
inline std::shared_ptr<IUserApi> FakeBackend::UserApi(const ClientConfig& c) { return detail::Make<detail::UserSvc>(this, c); }
inline std::shared_ptr<IUserTagApi> FakeBackend::UserTagApi(const ClientConfig& c) {
    return detail::Make<detail::UserTagSvc>(this, c);
}
inline std::shared_ptr<IProgressLogApi> FakeBackend::ProgressLogApi(const ClientConfig& c) {
    return detail::Make<detail::Progress>(this, c);
}
inline std::shared_ptr<IProfileApi> FakeBackend::ProfileApi(const ClientConfig& c) {
    return detail::Make<detail::ProfileSvc>(this, c);
}
inline std::shared_ptr<IPurchaseVerificationApi> FakeBackend::PurchaseVerificationApi(const ClientConfig& c) {
    return detail::Make<detail::Verify>(this, c);
}
inline std::shared_ptr<IProfilerLogApi> FakeBackend::ProfilerLogApi(const ClientConfig& c) {
    return detail::Make<detail::Profiler>(this, c);
}

// Installs a fresh fake backend for a test's life.
class BackendScope {
public:
    BackendScope() : backend(std::make_shared<FakeBackend>()) { ClientBackend::Set(backend); }
    ~BackendScope() { ClientBackend::Set(nullptr); }
    std::shared_ptr<FakeBackend> backend;
};

template <typename T>
base::Task<T> Fail(int status, std::string body = "{\"error\":\"nope\"}") {
    return base::Task<T>::FromException(
        std::make_exception_ptr(TavroApiClient::ApiError("Error calling op: " + body, body, status)));
}

}  // namespace coretest
