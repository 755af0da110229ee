#pragma once
// A small JSON-over-HTTP client beside the generated ones: one base address,
// one fixed access token and game id. A success answer becomes a T, any other
// status a RequestException carrying the body. The certificate of an HTTPS
// server is always checked. Offered to callers of the client core; nothing in
// this tree makes one.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/Errors.h"
#include "base/Task.h"
#include "base/TypeName.h"
#include "sdk/client/HttpClient.h"
#include "sdk/client/Json.h"

namespace TavroApiClient {

class RequestException : public base::Exception {
public:
    RequestException(std::string message, int statusCode) : base::Exception(std::move(message)), _statusCode(statusCode) {}
    int StatusCode() const { return _statusCode; }

private:
    int _statusCode;
};

class RestClient {
public:
    using Response = std::shared_ptr<Tavro::Runtime::HttpResponseMessage>;
    using Content = std::shared_ptr<Tavro::Runtime::HttpContent>;

    // Fails with the URI parser's error for a base address that is not absolute.
    RestClient(const std::string& baseUrl, const std::string& token, const std::string& gameId);

    // The raw answer, whatever its status.
    base::Task<Response> GetAsync(std::string endpoint);

    template <typename T>
    base::Task<T> GetAsync(std::string endpoint) {
        auto send = Send("GET", std::move(endpoint), nullptr);
        auto response = co_await send;
        co_return HandleResponse<T>(response);
    }
    template <typename T, typename D>
    base::Task<T> PostJsonDataAsync(std::string endpoint, const D& data) {
        return PostAsync<T>(std::move(endpoint), CreateJsonContent(data));
    }
    template <typename T>
    base::Task<T> PostFormDataAsync(std::string endpoint, const std::map<std::string, std::string>& parameters) {
        return PostAsync<T>(std::move(endpoint), FormContent(parameters));
    }
    template <typename T, typename D>
    base::Task<T> PutJsonDataAsync(std::string endpoint, const D& data) {
        return PutAsync<T>(std::move(endpoint), CreateJsonContent(data));
    }
    template <typename T>
    base::Task<T> PutFormDataAsync(std::string endpoint, const std::map<std::string, std::string>& data) {
        return PutAsync<T>(std::move(endpoint), FormContent(data));
    }
    template <typename T>
    base::Task<T> PutAsync(std::string endpoint, Content content) {
        auto send = Send("PUT", std::move(endpoint), std::move(content));
        auto response = co_await send;
        co_return HandleResponse<T>(response);
    }

private:
    // The endpoint resolved against the base address (a relative reference).
    std::string Resolve(const std::string& endpoint) const;

    template <typename T>
    base::Task<T> PostAsync(std::string endpoint, Content content) {
        auto send = Send("POST", std::move(endpoint), std::move(content));
        auto response = co_await send;
        co_return HandleResponse<T>(response);
    }

    template <typename D>
    static Content CreateJsonContent(const D& data) {
        auto content = std::make_shared<Tavro::Runtime::HttpContent>();
        content->Body = Tavro::Runtime::SerializeJson(data, JsonSettings());
        content->Headers.push_back({"Content-Type", {"application/json; charset=utf-8"}});
        return content;
    }
    static Content FormContent(const std::map<std::string, std::string>& parameters);
    // The client core's JSON rule once the core has started (null members left
    // out), the library's defaults before.
    static Tavro::Runtime::JsonSerializerSettings JsonSettings();

    template <typename T>
    static T HandleResponse(const Response& response) {
        const std::string text = response->Content ? response->Content->ReadAsString() : std::string();
        if (!response->IsSuccessStatusCode()) throw RequestException(text, response->StatusCode);
        if (text.empty()) return T{};
        const auto settings = JsonSettings();
        // Read straight into the value; a body of null holds none.
        auto value = Tavro::Runtime::DeserializeJson<std::optional<T>>(text, settings);
        if (!value) throw base::InvalidOperationException("Failed to deserialize response of type " + ShortName<T>());
        return std::move(*value);
    }

    // The outer type alone: no namespaces, no template arguments, no smart pointer.
    template <typename T>
    static std::string ShortName() {
        if constexpr (requires { typename T::element_type; }) {
            return base::ShortTypeName<typename T::element_type>();
        } else {
            return base::ShortTypeName<T>();
        }
    }

    base::Task<Response> Send(const char* method, std::string endpoint, Content content);

    std::string _baseUrl;
    std::vector<std::pair<std::string, std::string>> _defaultHeaders;
    std::shared_ptr<Tavro::Runtime::HttpClient> _httpClient;
};

}  // namespace TavroApiClient
