#pragma once
// The backend's services answering in-process: the client runtime a test puts
// under every service class the core builds. Each request is built as the real
// runtime builds it (URL, headers, JSON body), recorded, and answered by the
// route the test set or by a plain success; the answer is decoded and checked
// by the service class as a real one would be, so a status of 400 and more
// arrives as the class's ApiException.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Format.h"
#include "base/Task.h"
#include "sdk/client/ApiClient.h"
#include "sdk/client/namespaces/BLevelApi.h"
#include "sdk/core/ServiceClients.h"

namespace Tavro::Api::Core::Testing {

// One request as it went out: "POST", "/v1/users?x=1", its headers (the body's
// content type among them) and its body text.
struct Exchange {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> Header(std::string_view name) const {
        for (const auto& [n, v] : headers)
            if (base::EqualsIgnoreCase(n, name)) return v;
        return std::nullopt;
    }
    std::string Path() const { return target.substr(0, target.find('?')); }
};

struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";

    static base::Task<Answer> Json(int status, std::string body) {
        return base::Task<Answer>::FromResult(Answer{status, std::move(body), "application/json"});
    }
    static base::Task<Answer> Text(int status, std::string body) {
        return base::Task<Answer>::FromResult(Answer{status, std::move(body), "text/plain"});
    }
    // A request that never reached the service (a lost connection, a time-out).
    template <typename E>
    static base::Task<Answer> Failure(E error) {
        return base::Task<Answer>::FromException(std::make_exception_ptr(std::move(error)));
    }
};

inline constexpr const char* kRegisteredUserId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// The answer of a registration or link: a user with that id and a token pair.
inline std::string UserResponseBody(const std::string& id, const std::string& access, const std::string& refresh) {
    return R"({"user":{"id":")" + id + R"(","username":"player-1","deviceId":"dev-1","vendorAdId":"vendor-1"},)" +
           R"("token":{"access_token":")" + access + R"(","refresh_token":")" + refresh + R"("}})";
}

class FakeBackend : public Tavro::Api::Core::IServiceBackend {
public:
    using Handler = std::function<base::Task<Answer>(const Exchange&)>;

    FakeBackend() {
        On("POST /v1/users", [](const Exchange&) {
            return Answer::Json(200, UserResponseBody(kRegisteredUserId, "reg-access", "reg-refresh"));
        });
        On("POST /token/refresh", [](const Exchange&) {
            return Answer::Json(200, R"({"access_token":"new-access","refresh_token":"new-refresh"})");
        });
        On("GET /v1/profiles", [](const Exchange&) {
            return Answer::Json(200, R"({"gender":"MALE","region":"US","platform":"ANDROID","displayName":"Rider",)"
                                     R"("avatarIconUrl":"","age":0,"avatarIconIndex":1,"data":{}})");
        });
        On("PUT /v1/profiles", [](const Exchange& e) { return Answer::Json(200, e.body); });
        On("GET /v1/user-tags", [](const Exchange&) { return Answer::Json(200, R"({"tag":"tag-1","company":"co"})"); });
        On("POST /v1/social/is-linked", [](const Exchange&) { return Answer::Json(200, "true"); });
    }

    // Answers requests to "METHOD /path" (the query left out) with `handler`.
    void On(const std::string& route, Handler handler) {
        std::lock_guard lock(_mutex);
        _routes[route] = std::move(handler);
    }

    std::vector<Exchange> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    std::vector<Exchange> RequestsTo(const std::string& method, const std::string& path) const {
        std::vector<Exchange> out;
        for (auto& e : Requests())
            if (e.method == method && e.Path() == path) out.push_back(e);
        return out;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _requests.clear();
    }

protected:
    std::shared_ptr<Tavro::Runtime::IApiResponse> Execute(const Tavro::Runtime::HttpMethod& method,
                                                         const std::string& path,
                                                         const Tavro::Runtime::RequestOptions& options,
                                                         const Tavro::Runtime::ReadableConfigurationPtr& configuration,
                                                         const Tavro::Runtime::ResponseHandling& handling) override {
        return ExecuteAsync(method, path, options, configuration, {}, handling).Get();
    }

    base::Task<std::shared_ptr<Tavro::Runtime::IApiResponse>> ExecuteAsync(
        const Tavro::Runtime::HttpMethod& method, const std::string& path, const Tavro::Runtime::RequestOptions& options,
        const Tavro::Runtime::ReadableConfigurationPtr& configuration, base::CancellationToken,
        const Tavro::Runtime::ResponseHandling& handling) override {
        auto request = _builder.NewRequest(method, path, options, configuration);
        Exchange exchange{request->Method.Method, request->RequestUri.substr(std::string(kBase).size()), request->Headers,
                          {}};
        if (request->Content) {
            exchange.body = request->Content->Body;
            for (const auto& [name, values] : request->Content->Headers)
                for (const auto& v : values) exchange.headers.emplace_back(name, v);
        }
        Handler handler;
        {
            std::lock_guard lock(_mutex);
            _requests.push_back(exchange);
            auto route = _routes.find(exchange.method + " " + exchange.Path());
            if (route != _routes.end()) handler = route->second;
        }
        auto answer = handler ? handler(exchange) : Answer::Text(200, "");
        return Respond(std::move(answer), std::move(request), configuration, handling);
    }

private:
    static constexpr const char* kBase = "http://backend.test";

    static base::Task<std::shared_ptr<Tavro::Runtime::IApiResponse>> Respond(
        base::Task<Answer> pending, std::shared_ptr<Tavro::Runtime::HttpRequestMessage> request,
        Tavro::Runtime::ReadableConfigurationPtr configuration, Tavro::Runtime::ResponseHandling handling) {
        auto answer = co_await pending.ResumeInline();
        auto response = std::make_shared<Tavro::Runtime::HttpResponseMessage>();
        response->StatusCode = answer.status;
        response->ReasonPhrase = Tavro::Runtime::StandardReasonPhrase(answer.status);
        response->Content = std::make_shared<Tavro::Runtime::HttpContent>();
        response->Content->Body = answer.body;
        response->Content->Headers = {{"Content-Type", {answer.contentType}}};
        response->RequestMessage = std::move(request);
        std::any data;
        if (response->IsSuccessStatusCode()) {
            Tavro::Runtime::CustomJsonCodec codec(Tavro::Api::Core::ServiceClients::JsonSettings(), configuration);
            data = handling.Decode(response, codec);
        }
        co_return handling.Convert(*response, data, std::make_shared<Tavro::Runtime::CookieList>());
    }

    // Builds each request message as the service classes' own runtime does.
    struct Builder : Tavro::BLevelApi::Client::ApiClient {
        Builder() : Tavro::BLevelApi::Client::ApiClient(std::string(kBase)) {
            SerializerSettings = Tavro::Api::Core::ServiceClients::JsonSettings();
        }
    };

    mutable std::mutex _mutex;
    std::map<std::string, Handler> _routes;
    std::vector<Exchange> _requests;
    Builder _builder;
};

// An answer of a service client's error kind for a route: status and body.
inline FakeBackend::Handler Reject(int status, std::string body = R"({"error":"nope"})") {
    return [status, body](const Exchange&) { return Answer::Json(status, body); };
}

}  // namespace Tavro::Api::Core::Testing
