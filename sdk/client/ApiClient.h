#pragma once
// ApiClient: builds the HTTP request of every call (URL, headers, JSON or
// multipart body), sends it within the configured time-out, decodes a success
// body into the operation's type and hands back an ApiResponse. The verbs are
// templates over the response type on top of one type-erased virtual core, so
// ISynchronousClient and IAsynchronousClient can be faked in tests.
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

#include "base/Cancellation.h"
#include "base/Task.h"
#include "sdk/client/ApiResponse.h"
#include "sdk/client/Configuration.h"
#include "sdk/client/CustomJsonCodec.h"
#include "sdk/client/HttpClient.h"
#include "sdk/client/RequestOptions.h"

namespace Tavro::Runtime {

// How one response type is decoded and wrapped; made by the verb templates.
struct ResponseHandling {
    // Decodes a success body into the response type, returned as std::any.
    std::function<std::any(const std::shared_ptr<HttpResponseMessage>&, const CustomJsonCodec&)> Decode;
    // Builds the ApiResponse<T> (data: the decoded value, or empty for a non-success status). The
    // body goes into the response's raw content, so the message's own is spent.
    std::function<std::shared_ptr<IApiResponse>(HttpResponseMessage&, std::any data, CookieListPtr cookies)> Convert;
};

namespace detail {
// Status phrase, headers (values joined, taken from the message) and cookies into `response`.
std::shared_ptr<IApiResponse> FillResponse(std::shared_ptr<IApiResponse> response, HttpResponseMessage& message,
                                           CookieListPtr cookies);

template <typename T>
ResponseHandling HandlingFor() {
    ResponseHandling h;
    h.Decode = [](const std::shared_ptr<HttpResponseMessage>& response, const CustomJsonCodec& codec) -> std::any {
        if constexpr (std::is_same_v<T, Stream>) {
            // The byte-stream type reads the content as a stream. The codec's own decoding would
            // spool a named download to the temp folder only for it to be dropped here, and nothing
            // would ever remove that file: it is not run.
            (void)codec;
            auto body = response->Content ? response->Content->Body : std::string();
            return Stream(std::make_shared<std::stringstream>(std::move(body), std::ios::in | std::ios::out | std::ios::binary));
        } else {
            return std::any(codec.DeserializeNow<T>(*response));
        }
    };
    h.Convert = [](HttpResponseMessage& message, std::any data, CookieListPtr cookies) -> std::shared_ptr<IApiResponse> {
        T typed{};
        if (data.has_value()) {
            auto* p = std::any_cast<T>(&data);
            if (!p) throw base::InvalidCastException();
            typed = std::move(*p);
        }
        auto text = message.Content ? message.Content->TakeAsString() : std::string();
        auto response = std::make_shared<ApiResponse<T>>(message.StatusCode, std::make_shared<HeaderMultimap>(),
                                                         std::move(typed), std::move(text));
        return FillResponse(std::move(response), message, std::move(cookies));
    };
    return h;
}

template <typename T>
base::Task<ApiResponse<T>> Typed(base::Task<std::shared_ptr<IApiResponse>> task) {
    auto response = co_await task.ResumeInline();
    co_return std::move(*std::static_pointer_cast<ApiResponse<T>>(response));
}
}  // namespace detail

class ISynchronousClient {
public:
    virtual ~ISynchronousClient() = default;

    template <typename T>
    ApiResponse<T> Get(const std::string& path, const RequestOptions& options, ReadableConfigurationPtr configuration = nullptr) {
        return Run<T>(HttpMethod::Get(), path, options, std::move(configuration));
    }
    template <typename T>
    ApiResponse<T> Post(const std::string& path, const RequestOptions& options, ReadableConfigurationPtr configuration = nullptr) {
        return Run<T>(HttpMethod::Post(), path, options, std::move(configuration));
    }
    template <typename T>
    ApiResponse<T> Put(const std::string& path, const RequestOptions& options, ReadableConfigurationPtr configuration = nullptr) {
        return Run<T>(HttpMethod::Put(), path, options, std::move(configuration));
    }
    template <typename T>
    ApiResponse<T> Delete(const std::string& path, const RequestOptions& options, ReadableConfigurationPtr configuration = nullptr) {
        return Run<T>(HttpMethod::Delete(), path, options, std::move(configuration));
    }
    template <typename T>
    ApiResponse<T> Head(const std::string& path, const RequestOptions& options, ReadableConfigurationPtr configuration = nullptr) {
        return Run<T>(HttpMethod::Head(), path, options, std::move(configuration));
    }
    template <typename T>
    ApiResponse<T> Options(const std::string& path, const RequestOptions& options, ReadableConfigurationPtr configuration = nullptr) {
        return Run<T>(HttpMethod::Options(), path, options, std::move(configuration));
    }
    template <typename T>
    ApiResponse<T> Patch(const std::string& path, const RequestOptions& options, ReadableConfigurationPtr configuration = nullptr) {
        return Run<T>(HttpMethod::Patch(), path, options, std::move(configuration));
    }

protected:
    // Builds and runs one request and blocks until its response is converted;
    // rethrows the pipeline's own error.
    virtual std::shared_ptr<IApiResponse> Execute(const HttpMethod& method, const std::string& path,
                                                  const RequestOptions& options, const ReadableConfigurationPtr& configuration,
                                                  const ResponseHandling& handling) = 0;

private:
    template <typename T>
    ApiResponse<T> Run(const HttpMethod& method, const std::string& path, const RequestOptions& options,
                       ReadableConfigurationPtr configuration) {
        auto response = Execute(method, path, options, configuration, detail::HandlingFor<T>());
        // The pipeline's result is this call's alone: moved out, not copied.
        return std::move(*std::static_pointer_cast<ApiResponse<T>>(response));
    }
};

class IAsynchronousClient {
public:
    virtual ~IAsynchronousClient() = default;

    template <typename T>
    base::Task<ApiResponse<T>> GetAsync(const std::string& path, const RequestOptions& options,
                                        ReadableConfigurationPtr configuration = nullptr, base::CancellationToken token = {}) {
        return RunAsync<T>(HttpMethod::Get(), path, options, std::move(configuration), std::move(token));
    }
    template <typename T>
    base::Task<ApiResponse<T>> PostAsync(const std::string& path, const RequestOptions& options,
                                         ReadableConfigurationPtr configuration = nullptr, base::CancellationToken token = {}) {
        return RunAsync<T>(HttpMethod::Post(), path, options, std::move(configuration), std::move(token));
    }
    template <typename T>
    base::Task<ApiResponse<T>> PutAsync(const std::string& path, const RequestOptions& options,
                                        ReadableConfigurationPtr configuration = nullptr, base::CancellationToken token = {}) {
        return RunAsync<T>(HttpMethod::Put(), path, options, std::move(configuration), std::move(token));
    }
    template <typename T>
    base::Task<ApiResponse<T>> DeleteAsync(const std::string& path, const RequestOptions& options,
                                           ReadableConfigurationPtr configuration = nullptr, base::CancellationToken token = {}) {
        return RunAsync<T>(HttpMethod::Delete(), path, options, std::move(configuration), std::move(token));
    }
    template <typename T>
    base::Task<ApiResponse<T>> HeadAsync(const std::string& path, const RequestOptions& options,
                                         ReadableConfigurationPtr configuration = nullptr, base::CancellationToken token = {}) {
        return RunAsync<T>(HttpMethod::Head(), path, options, std::move(configuration), std::move(token));
    }
    template <typename T>
    base::Task<ApiResponse<T>> OptionsAsync(const std::string& path, const RequestOptions& options,
                                            ReadableConfigurationPtr configuration = nullptr, base::CancellationToken token = {}) {
        return RunAsync<T>(HttpMethod::Options(), path, options, std::move(configuration), std::move(token));
    }
    template <typename T>
    base::Task<ApiResponse<T>> PatchAsync(const std::string& path, const RequestOptions& options,
                                          ReadableConfigurationPtr configuration = nullptr, base::CancellationToken token = {}) {
        return RunAsync<T>(HttpMethod::Patch(), path, options, std::move(configuration), std::move(token));
    }

protected:
    // Builds the request at the call (its errors are thrown here) and returns the pipeline's task.
    virtual base::Task<std::shared_ptr<IApiResponse>> ExecuteAsync(const HttpMethod& method, const std::string& path,
                                                                   const RequestOptions& options,
                                                                   const ReadableConfigurationPtr& configuration,
                                                                   base::CancellationToken token,
                                                                   const ResponseHandling& handling) = 0;

private:
    template <typename T>
    base::Task<ApiResponse<T>> RunAsync(const HttpMethod& method, const std::string& path, const RequestOptions& options,
                                        ReadableConfigurationPtr configuration, base::CancellationToken token) {
        return detail::Typed<T>(ExecuteAsync(method, path, options, configuration, std::move(token), detail::HandlingFor<T>()));
    }
};

// The outcome of a policy's execute-and-capture.
struct PolicyResult {
    bool Succeeded = false;
    std::shared_ptr<HttpResponseMessage> Result;
    std::exception_ptr FinalException;
};

// A retry policy over HTTP sends (nothing in the system sets one).
class IAsyncRetryPolicy {
public:
    virtual ~IAsyncRetryPolicy() = default;
    virtual base::Task<PolicyResult> ExecuteAndCaptureAsync(
        std::function<base::Task<std::shared_ptr<HttpResponseMessage>>()> send) = 0;
};
class ISyncRetryPolicy {
public:
    virtual ~ISyncRetryPolicy() = default;
};

// Retries a send that throws (or whose response `retryOn` accepts) up to `retryCount` more times.
class SimpleAsyncRetryPolicy : public IAsyncRetryPolicy {
public:
    explicit SimpleAsyncRetryPolicy(int retryCount,
                                    std::function<bool(const HttpResponseMessage&)> retryOn = nullptr)
        : _retryCount(retryCount), _retryOn(std::move(retryOn)) {}
    base::Task<PolicyResult> ExecuteAndCaptureAsync(
        std::function<base::Task<std::shared_ptr<HttpResponseMessage>>()> send) override;

private:
    int _retryCount;
    std::function<bool(const HttpResponseMessage&)> _retryOn;
};

template <typename Tag>
class RetryConfiguration {
public:
    static std::shared_ptr<ISyncRetryPolicy> RetryPolicy() { return Sync().load(); }
    static void RetryPolicy(std::shared_ptr<ISyncRetryPolicy> value) { Sync().store(std::move(value)); }
    static std::shared_ptr<IAsyncRetryPolicy> AsyncRetryPolicy() { return Async().load(); }
    static void AsyncRetryPolicy(std::shared_ptr<IAsyncRetryPolicy> value) { Async().store(std::move(value)); }

private:
    static std::atomic<std::shared_ptr<ISyncRetryPolicy>>& Sync() {
        static std::atomic<std::shared_ptr<ISyncRetryPolicy>> v;
        return v;
    }
    static std::atomic<std::shared_ptr<IAsyncRetryPolicy>>& Async() {
        static std::atomic<std::shared_ptr<IAsyncRetryPolicy>> v;
        return v;
    }
};

// The URL of one request: base URL, path with escaped placeholder values, query.
class WebRequestPathBuilder {
public:
    WebRequestPathBuilder(std::string baseUrl, std::string path) : _baseUrl(std::move(baseUrl)), _path(std::move(path)) {}
    void AddPathParameters(const ParameterMap& parameters);
    void AddQueryParameters(const Multimap<std::string, std::string>& parameters);
    std::string GetFullUri() const;

private:
    std::string _baseUrl;
    std::string _path;
    std::string _query = "?";
};

// Everything of ApiClient that does not depend on the service namespace.
class ApiClientCore : public ISynchronousClient, public IAsynchronousClient {
public:
    ~ApiClientCore() override;
    // Releases the HTTP client when this client made it. Idempotent.
    void Dispose();

    // Member names camel-cased unless named explicitly; members holding none are written as null
    // unless whoever configures the client sets otherwise.
    std::shared_ptr<const JsonSerializerSettings> SerializerSettings = std::make_shared<JsonSerializerSettings>();

    const std::string& BaseUrl() const { return _baseUrl; }
    const std::shared_ptr<HttpClientHandler>& HttpClientHandler_() const { return _httpClientHandler; }
    const std::shared_ptr<HttpClient>& HttpClient_() const { return _httpClient; }

    // Builds the request message (exposed for tests of the wire form).
    std::shared_ptr<HttpRequestMessage> NewRequest(const HttpMethod& method, const std::string& path,
                                                   const RequestOptions& options,
                                                   const ReadableConfigurationPtr& configuration) const;

protected:
    // `basePath`: none or empty fails with "basePath cannot be empty".
    explicit ApiClientCore(const std::optional<std::string>& basePath);
    ApiClientCore(std::shared_ptr<HttpClient> client, const std::optional<std::string>& basePath,
                  std::shared_ptr<HttpClientHandler> handler);

    virtual ReadableConfigurationPtr DefaultConfiguration() const = 0;
    virtual std::shared_ptr<IAsyncRetryPolicy> AsyncRetryPolicy() const = 0;

    std::shared_ptr<IApiResponse> Execute(const HttpMethod& method, const std::string& path, const RequestOptions& options,
                                          const ReadableConfigurationPtr& configuration,
                                          const ResponseHandling& handling) override;
    base::Task<std::shared_ptr<IApiResponse>> ExecuteAsync(const HttpMethod& method, const std::string& path,
                                                           const RequestOptions& options,
                                                           const ReadableConfigurationPtr& configuration,
                                                           base::CancellationToken token,
                                                           const ResponseHandling& handling) override;

private:
    base::Task<std::shared_ptr<IApiResponse>> ExecAsync(std::shared_ptr<HttpRequestMessage> request,
                                                        ReadableConfigurationPtr configuration,
                                                        base::CancellationToken token, ResponseHandling handling);
    std::shared_ptr<HttpContent> PrepareMultipartFormDataContent(const RequestOptions& options) const;

    std::string _baseUrl;
    std::shared_ptr<HttpClientHandler> _httpClientHandler;
    std::shared_ptr<HttpClient> _httpClient;
    bool _disposeClient = false;
};

template <typename Tag>
class ApiClient : public ApiClientCore {
public:
    // Over the process-wide default configuration's base path.
    ApiClient() : ApiClientCore(DefaultBasePath()) {}
    explicit ApiClient(const std::optional<std::string>& basePath) : ApiClientCore(basePath) {}
    explicit ApiClient(const char* basePath) : ApiClientCore(basePath ? std::optional<std::string>(basePath) : std::nullopt) {}
    // Over a caller's HTTP client (and its handler, which may be none); the caller keeps both.
    ApiClient(std::shared_ptr<HttpClient> client, std::shared_ptr<HttpClientHandler> handler = nullptr)
        : ApiClientCore(std::move(client), DefaultBasePath(), std::move(handler)) {}
    ApiClient(std::shared_ptr<HttpClient> client, const std::optional<std::string>& basePath,
              std::shared_ptr<HttpClientHandler> handler = nullptr)
        : ApiClientCore(std::move(client), basePath, std::move(handler)) {}

protected:
    ReadableConfigurationPtr DefaultConfiguration() const override { return GlobalConfiguration<Tag>::Instance(); }

private:
    static std::optional<std::string> DefaultBasePath() {
        auto global = GlobalConfiguration<Tag>::Instance();
        return global ? global->BasePath() : std::nullopt;
    }
    std::shared_ptr<IAsyncRetryPolicy> AsyncRetryPolicy() const override {
        return RetryConfiguration<Tag>::AsyncRetryPolicy();
    }
};

}  // namespace Tavro::Runtime
