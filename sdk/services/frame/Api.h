#pragma once
// The one operation frame of every generated service class: the seven
// constructors, the accessors, Dispose, and the steps that every operation
// runs (required arguments, request options, content and accepted types,
// path, query, file and body values, the game-id key and the Bearer or Basic
// authorization, the verb, the exception hook). A generated class only lists
// its operations, each as a spec plus the values that go into its request.
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Cancellation.h"
#include "base/Errors.h"
#include "base/Task.h"
#include "sdk/client/ClientUtils.h"
#include "sdk/client/ServiceRuntime.h"
#include "sdk/services/frame/Model.h"

namespace Tavro::Services {

using Tavro::Runtime::ReadableConfigurationPtr;

// True for an argument that holds none (an empty optional or pointer).
template <typename T>
bool IsNone(const T& value) {
    if constexpr (requires { value.has_value(); }) return !value.has_value();
    else if constexpr (requires { value == nullptr; }) return value == nullptr;
    else return false;
}

// The authentication schemes an operation declares.
enum AuthScheme : unsigned { kNoAuth = 0, kApiKey = 1, kBearer = 2, kBasic = 4 };

enum class Verb { Get, Post, Put, Delete };

// Everything about one operation that does not depend on the call's values.
struct OperationSpec {
    const char* ClassName;
    const char* Name;  // the bare operation name the exception hook receives
    Verb Method;
    const char* Path;  // the path template, "{name}" placeholders included
    std::vector<std::string> ContentTypes;
    std::vector<std::string> Accepts;
    unsigned Auth;
};

// Read, write, GetBasePath and the hook of every service class.
class IApiAccessor {
public:
    virtual ~IApiAccessor() = default;
    virtual ReadableConfigurationPtr Configuration() const = 0;
    virtual void Configuration(ReadableConfigurationPtr value) = 0;
    virtual std::optional<std::string> GetBasePath() const = 0;
    virtual Tavro::Runtime::ExceptionFactory ExceptionFactory() const = 0;
    virtual void ExceptionFactory(Tavro::Runtime::ExceptionFactory value) = 0;
};

// The values of one call, collected before anything is sent.
class CallBase {
public:
    explicit CallBase(const OperationSpec& spec) : _spec(&spec) {}

    // A required argument that is none ends the call before any request is built.
    template <typename T>
    void Require(const char* parameter, const T& value) const {
        if (IsNone(value)) ThrowMissing(parameter);
    }
    void File(const char* key, const Tavro::Runtime::FileParameterPtr& file) {
        if (file) _options.FileParameters.Add(key, file);
    }
    template <typename T>
    void Body(const T& value) {
        _options.Data = value;
    }

    const OperationSpec& Spec() const { return *_spec; }
    Tavro::Runtime::RequestOptions& Options() { return _options; }

protected:
    [[noreturn]] void ThrowMissing(const char* parameter) const;

    const OperationSpec* _spec;
    Tavro::Runtime::RequestOptions _options;
};

template <typename Tag>
class Call : public CallBase {
public:
    using CallBase::CallBase;

    // The placeholder's value; the runtime escapes it as one path segment.
    template <typename T>
    void Path(const char* placeholder, const T& value) {
        _options.PathParameters.Set(placeholder, Tavro::Runtime::ClientUtils<Tag>::ParameterToString(value));
    }
    // An optional value that is none adds nothing; numbers are always added.
    template <typename T>
    void Query(const char* key, const T& value) {
        if (IsNone(value)) return;
        _options.QueryParameters.Add(key, Tavro::Runtime::ClientUtils<Tag>::ParameterToString(value));
    }
};

// Content type, accepted type and the authorization headers: the steps
// between filling the values and calling the verb.
void AddHeaders(CallBase& call, const Tavro::Runtime::IReadableConfiguration& configuration);

// The hook: the exception the factory makes of the response, if any.
void ApplyExceptionFactory(const Tavro::Runtime::ExceptionFactory& factory, const std::string& operation,
                           const Tavro::Runtime::IApiResponse& response);

template <typename Tag, typename Interface>
class ApiBase : public Interface {
public:
    using ConfigurationType = Tavro::Runtime::Configuration<Tag>;
    using GlobalConfigurationType = Tavro::Runtime::GlobalConfiguration<Tag>;
    using ApiClientType = Tavro::Runtime::ApiClient<Tag>;
    using HttpClientPtr = std::shared_ptr<Tavro::Runtime::HttpClient>;
    using HttpClientHandlerPtr = std::shared_ptr<Tavro::Runtime::HttpClientHandler>;

    // 1: the global configuration, with a client runtime of its own.
    ApiBase() : ApiBase(std::optional<std::string>()) {}
    // 2: the global configuration under the given base path (none keeps the global one).
    explicit ApiBase(const std::optional<std::string>& basePath)
        : ApiBase(MergeWithBasePath(basePath), OwnClient{}) {}
    explicit ApiBase(const char* basePath)
        : ApiBase(basePath ? std::optional<std::string>(basePath) : std::nullopt) {}
    // 3: the global configuration merged with `configuration`.
    explicit ApiBase(const std::shared_ptr<ConfigurationType>& configuration)
        : ApiBase(Merge(RequireArgument(configuration, "configuration")), OwnClient{}) {}
    // 4 and 5: over the caller's HTTP client (and handler), which stay the caller's.
    explicit ApiBase(const HttpClientPtr& client, const HttpClientHandlerPtr& handler = nullptr)
        : ApiBase(client, std::optional<std::string>(), handler) {}
    ApiBase(const HttpClientPtr& client, const std::optional<std::string>& basePath,
            const HttpClientHandlerPtr& handler = nullptr)
        : ApiBase(CheckedClient(client), MergeWithBasePath(basePath), handler) {}
    // 6: over the caller's HTTP client with the global configuration merged with `configuration`.
    ApiBase(const HttpClientPtr& client, const std::shared_ptr<ConfigurationType>& configuration,
            const HttpClientHandlerPtr& handler = nullptr)
        : ApiBase(CheckedClient(client, configuration), Merge(configuration), handler) {}
    // 7: the given clients and configuration as they are; nothing is owned.
    ApiBase(std::shared_ptr<Tavro::Runtime::ISynchronousClient> client,
            std::shared_ptr<Tavro::Runtime::IAsynchronousClient> asyncClient, ReadableConfigurationPtr configuration)
        : _client(RequireArgument(std::move(client), "client")),
          _asynchronousClient(RequireArgument(std::move(asyncClient), "asyncClient")),
          _configuration(RequireArgument(std::move(configuration), "configuration")),
          _exceptionFactory(ConfigurationType::DefaultExceptionFactory) {}

    ~ApiBase() override = default;

    // Releases the client runtime this object made; a handed-in one stays untouched.
    virtual void Dispose() {
        if (_apiClient) _apiClient->Dispose();
    }

    ReadableConfigurationPtr Configuration() const override { return _configuration; }
    void Configuration(ReadableConfigurationPtr value) override { _configuration = std::move(value); }
    std::optional<std::string> GetBasePath() const override { return _configuration->BasePath(); }
    Tavro::Runtime::ExceptionFactory ExceptionFactory() const override { return _exceptionFactory; }
    void ExceptionFactory(Tavro::Runtime::ExceptionFactory value) override { _exceptionFactory = std::move(value); }

    const std::shared_ptr<ApiClientType>& ApiClient() const { return _apiClient; }
    void ApiClient(std::shared_ptr<ApiClientType> value) { _apiClient = std::move(value); }
    const std::shared_ptr<Tavro::Runtime::ISynchronousClient>& Client() const { return _client; }
    void Client(std::shared_ptr<Tavro::Runtime::ISynchronousClient> value) { _client = std::move(value); }
    const std::shared_ptr<Tavro::Runtime::IAsynchronousClient>& AsynchronousClient() const { return _asynchronousClient; }
    void AsynchronousClient(std::shared_ptr<Tavro::Runtime::IAsynchronousClient> value) {
        _asynchronousClient = std::move(value);
    }

protected:
    // The blocking response form of every operation.
    template <typename T>
    Tavro::Runtime::ApiResponse<T> Run(Call<Tag> call) {
        auto configuration = _configuration;
        AddHeaders(call, *configuration);
        const auto& spec = call.Spec();
        auto& client = *_client;
        auto response = spec.Method == Verb::Get    ? client.template Get<T>(spec.Path, call.Options(), configuration)
                        : spec.Method == Verb::Post ? client.template Post<T>(spec.Path, call.Options(), configuration)
                        : spec.Method == Verb::Put  ? client.template Put<T>(spec.Path, call.Options(), configuration)
                                                    : client.template Delete<T>(spec.Path, call.Options(), configuration);
        ApplyExceptionFactory(ExceptionFactory(), spec.Name, response);
        return response;
    }

    // The task response form: continues wherever the runtime completes the request.
    template <typename T>
    base::Task<Tavro::Runtime::ApiResponse<T>> RunAsync(Call<Tag> call, base::CancellationToken token) {
        auto configuration = _configuration;
        AddHeaders(call, *configuration);
        const auto& spec = call.Spec();
        auto& client = *_asynchronousClient;
        base::Task<Tavro::Runtime::ApiResponse<T>> pending;
        switch (spec.Method) {
            case Verb::Get: pending = client.template GetAsync<T>(spec.Path, call.Options(), configuration, token); break;
            case Verb::Post: pending = client.template PostAsync<T>(spec.Path, call.Options(), configuration, token); break;
            case Verb::Put: pending = client.template PutAsync<T>(spec.Path, call.Options(), configuration, token); break;
            case Verb::Delete: pending = client.template DeleteAsync<T>(spec.Path, call.Options(), configuration, token); break;
        }
        auto response = co_await pending.ResumeInline();
        ApplyExceptionFactory(ExceptionFactory(), spec.Name, response);
        co_return response;
    }

private:
    struct OwnClient {};

    template <typename P>
    static P RequireArgument(P value, const char* name) {
        if (!value) throw base::ArgumentNullException(name);
        return value;
    }
    static HttpClientPtr CheckedClient(const HttpClientPtr& client) { return RequireArgument(client, "client"); }
    static HttpClientPtr CheckedClient(const HttpClientPtr& client,
                                              const std::shared_ptr<ConfigurationType>& configuration) {
        RequireArgument(configuration, "configuration");
        return RequireArgument(client, "client");
    }
    static ReadableConfigurationPtr Merge(const std::shared_ptr<ConfigurationType>& configuration) {
        return ConfigurationType::MergeConfigurations(GlobalConfigurationType::Instance(), configuration);
    }
    static ReadableConfigurationPtr MergeWithBasePath(const std::optional<std::string>& basePath) {
        auto fresh = std::make_shared<ConfigurationType>();
        fresh->BasePath(basePath);
        return Merge(fresh);
    }

    ApiBase(ReadableConfigurationPtr configuration, OwnClient)
        : _apiClient(std::make_shared<ApiClientType>(configuration->BasePath())),
          _client(_apiClient),
          _asynchronousClient(_apiClient),
          _configuration(std::move(configuration)),
          _exceptionFactory(ConfigurationType::DefaultExceptionFactory) {}
    ApiBase(const HttpClientPtr& client, ReadableConfigurationPtr configuration, const HttpClientHandlerPtr& handler)
        : _apiClient(std::make_shared<ApiClientType>(client, configuration->BasePath(), handler)),
          _client(_apiClient),
          _asynchronousClient(_apiClient),
          _configuration(std::move(configuration)),
          _exceptionFactory(ConfigurationType::DefaultExceptionFactory) {}

    std::shared_ptr<ApiClientType> _apiClient;
    std::shared_ptr<Tavro::Runtime::ISynchronousClient> _client;
    std::shared_ptr<Tavro::Runtime::IAsynchronousClient> _asynchronousClient;
    ReadableConfigurationPtr _configuration;
    Tavro::Runtime::ExceptionFactory _exceptionFactory;
};

}  // namespace Tavro::Services
