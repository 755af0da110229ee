/*
 * Turns a verb, path and options into an HTTP request and carries it to a converted response.
 * NewRequest makes the whole message, body included, before anything is sent. Execute and
 * ExecuteAsync then have it packed with the client, configuration and retry policy into a
 * PipelineContext, which RunBlocking (a blocking call with no policy) or the RunPipeline coroutine
 * (the other cases) takes through Prepare, the send and Conclude. The client and handler are
 * shared by the calls of one ApiClientCore, while the request and context belong to a single call.
 */
#include "sdk/client/ApiClient.h"

#include "base/Format.h"
#include "base/Guid.h"
#include "sdk/client/ClientUtils.h"

namespace Tavro::Runtime {

namespace {

// The list is not const because a lone value is moved out of it. Several values are joined by
// commas without spaces, so "a" and "b" give "a,b"; an empty list gives an empty string.
std::string JoinValues(std::vector<std::string>& values) {
    if (values.size() == 1) return std::move(values.front());
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + values[i];
    return out;
}

std::string ReadAll(const std::shared_ptr<std::istream>& stream) {
    if (!stream) return {};
    auto bytes = ClientUtilsCore::ReadAsBytes(*stream);
    return std::string(bytes.begin(), bytes.end());
}

bool IsAscii(std::string_view s) {
    // Iterating as unsigned char matters: where plain char is signed, bytes from 0x80 up would be
    // negative and pass the comparison.
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// A multipart name or file name: bare when it is a token, else quoted with '"' and '\' escaped
// and line breaks percent-encoded; beyond ASCII an RFC 2047 word in Base64.
std::string DispositionValue(const std::string& value) {
    // "é", bytes C3 A9, becomes "=?utf-8?B?w6k=?=" with the quotes included. This test comes first
    // so that the branches below see ASCII bytes alone.
    if (!IsAscii(value)) return "\"=?utf-8?B?" + ClientUtilsCore::Base64Encode(value) + "?=\"";
    if (IsHeaderToken(value)) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else if (c == '\0') {
            out += "%00";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

void RequireName(const std::string& value, const char* what) {
    bool blank = true;
    for (char c : value)
        if (c != ' ' && c != '\t') blank = false;
    if (blank) throw base::ArgumentException("The value cannot be null or empty.", what);
}

// Everything one call needs from preparation to conversion. Execute and ExecAsync fill it by
// position, so a field added or moved here has to be matched in both. The shared pointers keep
// client, handler, request and policy alive while the coroutine is suspended.
struct PipelineContext {
    std::shared_ptr<HttpClient> Client;
    std::shared_ptr<HttpClientHandler> Handler;
    std::shared_ptr<const JsonSerializerSettings> Settings;
    std::shared_ptr<HttpRequestMessage> Request;
    ReadableConfigurationPtr Configuration;
    base::CancellationToken Token;
    ResponseHandling Handling;
    std::shared_ptr<IAsyncRetryPolicy> Policy;
    // A blocking call sends on the calling thread: the run then never waits and has ended
    // when RunPipeline returns.
    bool Blocking = false;
};

// Gives both kinds of send one shape, a task, so RunPipeline and the retry policy can await
// either. The blocking send has finished by the time this returns, and its response or exception
// is put into a completed task. The token reaches only the asynchronous send.
base::Task<std::shared_ptr<HttpResponseMessage>> Send(const std::shared_ptr<HttpClient>& client,
                                                      const std::shared_ptr<HttpRequestMessage>& request, bool blocking,
                                                      const base::CancellationToken& token,
                                                      const std::optional<HttpClient::Deadline>& deadline) {
    if (!blocking) return client->SendAsync(request, token, deadline);
    try {
        return base::Task<std::shared_ptr<HttpResponseMessage>>::FromResult(client->Send(request, deadline));
    } catch (...) {
        return base::Task<std::shared_ptr<HttpResponseMessage>>::FromException(std::current_exception());
    }
}

// The cookies that apply to the request, for its response.
CookieListPtr CookiesOf(const std::shared_ptr<HttpClientHandler>& handler, const Uri& target) {
    auto list = std::make_shared<CookieList>();
    if (handler) *list = handler->Cookies()->GetCookies(target);
    return list;
}

// The pipeline's steps. A blocking call runs them straight on the calling thread; the
// asynchronous one, and any call under a retry policy, runs them in a coroutine around the send.

// The time-out is a deadline the transport watches: it bounds every attempt together, and
// costs no timer of its own per request.
std::optional<HttpClient::Deadline> DeadlineOf(const PipelineContext& ctx) {
    auto timeout = ctx.Configuration->Timeout();
    // Zero or a negative value means no time-out; TimedOutOr then leaves a cancellation unchanged.
    if (timeout.count() <= 0) return std::nullopt;
    return std::chrono::steady_clock::now() + timeout;
}

// What the configuration and the request give the handler before the first attempt.
void Prepare(const PipelineContext& ctx) {
    // Each setting below acts on the handler, so a client made without one fails the call here,
    // before anything is sent, instead of dropping the setting silently.
    if (auto proxy = ctx.Configuration->Proxy()) {
        if (!ctx.Handler)
            throw base::InvalidOperationException(
                "Configuration `Proxy` not supported when the client is explicitly created without an HttpClientHandler, use the proper constructor.");
        ctx.Handler->Proxy(proxy);
    }
    if (auto certificates = ctx.Configuration->ClientCertificates()) {
        if (!ctx.Handler)
            throw base::InvalidOperationException(
                "Configuration `ClientCertificates` not supported when the client is explicitly created without an HttpClientHandler, use the proper constructor.");
        ctx.Handler->AddClientCertificates(*certificates);
    }
    auto property = ctx.Request->Properties.find("CookieContainer");
    if (property != ctx.Request->Properties.end()) {
        // NewRequest stores this property when the options carry cookies. The pointer form of
        // any_cast yields null for a value of another type, which is then skipped without an
        // exception.
        if (auto* cookies = std::any_cast<CookieList>(&property->second)) {
            if (!ctx.Handler)
                throw base::InvalidOperationException(
                    "Request property `CookieContainer` not supported when the client is explicitly created without an HttpClientHandler, use the proper constructor.");
            const Uri& uri = ctx.Request->Target();
            for (auto& c : *cookies) ctx.Handler->Cookies()->Add(uri, c);
        }
    }
}

// The call's result from the response: a success body decoded, any other status without data.
std::shared_ptr<IApiResponse> Conclude(const PipelineContext& ctx, const std::shared_ptr<HttpResponseMessage>& response) {
    // Stays empty for a non-success status: no exception is raised for it, and Convert wraps a
    // default value.
    std::any data;
    if (response->IsSuccessStatusCode()) {
        CustomJsonCodec deserializer(ctx.Settings, ctx.Configuration);
        // Decoding has to come before Convert, which takes the body text out of the message; the
        // other way round Decode would find it spent.
        data = ctx.Handling.Decode(response, deserializer);
    }
    return ctx.Handling.Convert(*response, std::move(data), CookiesOf(ctx.Handler, ctx.Request->Target()));
}

// A cancellation once the deadline has passed is the time-out, told with the request's method
// and URI; any other stays as it is. Call it while handling the cancellation.
std::exception_ptr TimedOutOr(const PipelineContext& ctx, const std::optional<HttpClient::Deadline>& deadline,
                              const base::TaskCanceledException& e) {
    // The clock decides, not the token: with a deadline 10 seconds after the start, a cancellation
    // handled at 4 seconds is returned unchanged, while one handled at 10 or later is told as a
    // time-out, even if the caller asked for it.
    if (!deadline || std::chrono::steady_clock::now() < *deadline) return std::current_exception();
    auto inner = std::make_exception_ptr(base::TimeoutException(e.Message(), std::current_exception()));
    // The query may carry secrets (refresh tokens, passwords): only its keys are quoted.
    return std::make_exception_ptr(base::TaskCanceledException(
        base::Format("[{0}] {1} was timeout.", ctx.Request->Method.Method, Uri::Redacted(ctx.Request->RequestUri)), inner));
}

// The same steps as RunPipeline without a policy, but with no coroutine or task, so a change to
// the sequence there has to be weighed here too. Exceptions other than TaskCanceledException leave
// unchanged.
std::shared_ptr<IApiResponse> RunBlocking(const PipelineContext& ctx) {
    auto deadline = DeadlineOf(ctx);
    try {
        Prepare(ctx);
        return Conclude(ctx, ctx.Client->Send(ctx.Request, deadline));
    } catch (const base::TaskCanceledException& e) {
        std::rethrow_exception(TimedOutOr(ctx, deadline, e));
    }
}

// Takes the context by value so that it lives in the coroutine frame; the one in ExecAsync is gone
// once the task is handed back, possibly before the response arrives. Errors from Prepare, the
// send and Conclude are caught, cancellations pass through TimedOutOr, and the outcome is rethrown
// at the end so that the task fails with it.
base::Task<std::shared_ptr<IApiResponse>> RunPipeline(PipelineContext ctx) {
    base::CancellationToken finalToken = ctx.Token;
    std::optional<HttpClient::Deadline> deadline = DeadlineOf(ctx);
    std::shared_ptr<IApiResponse> result;
    std::exception_ptr error;
    try {
        Prepare(ctx);
        std::shared_ptr<HttpResponseMessage> response;
        if (ctx.Policy) {
            // Named locals only around co_await: g++ 12 mishandles temporaries with
            // destructors inside a co_await expression.
            auto client = ctx.Client;
            auto request = ctx.Request;
            bool blocking = ctx.Blocking;
            // Capturing the token and deadline by reference works because both live in this frame,
            // which outlasts the await on the policy's task. A policy must not call `send` after
            // that task has ended. Repeated calls send the same request object under the same
            // deadline.
            std::function<base::Task<std::shared_ptr<HttpResponseMessage>>()> send = [client, request, blocking, &finalToken,
                                                                                      &deadline] {
                return Send(client, request, blocking, finalToken, deadline);
            };
            base::Task<PolicyResult> captured = ctx.Policy->ExecuteAndCaptureAsync(send);
            PolicyResult outcome = co_await captured.ResumeInline();
            // A policy that gave up fails the request with its own error; it never becomes an empty success.
            if (!outcome.Succeeded) {
                if (outcome.FinalException) std::rethrow_exception(outcome.FinalException);
                throw base::InvalidOperationException("The retry policy gave up without a response.");
            }
            response = outcome.Result;
        } else {
            base::Task<std::shared_ptr<HttpResponseMessage>> sending =
                Send(ctx.Client, ctx.Request, ctx.Blocking, finalToken, deadline);
            response = co_await sending.ResumeInline();
        }
        result = Conclude(ctx, response);
    } catch (const base::TaskCanceledException& e) {
        error = TimedOutOr(ctx, deadline, e);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) std::rethrow_exception(error);
    co_return result;
}

}  // namespace

namespace detail {
// Called at the end of Convert, once the body text has been taken. Header values are moved out of
// `message`, so they cannot be read from it afterwards. A missing reason phrase is replaced by the
// standard one for the status.
std::shared_ptr<IApiResponse> FillResponse(std::shared_ptr<IApiResponse> response, HttpResponseMessage& message,
                                           CookieListPtr cookies) {
    response->ErrorText(message.ReasonPhrase.empty() ? StandardReasonPhrase(message.StatusCode) : message.ReasonPhrase);
    // The list made for this response is its own; none given, it has an empty one.
    response->Cookies(cookies ? std::move(cookies) : std::make_shared<CookieList>());
    auto& headers = *response->Headers();
    headers.Reserve(message.Headers.size() + (message.Content ? message.Content->Headers.size() : 0));
    auto add = [&headers](const std::string& name, std::vector<std::string>& values) {
        // A header of one value (nearly all of them) hands over the message's list itself.
        if (values.size() == 1 && !headers.ContainsKey(name))
            headers.Set(name, std::make_shared<HeaderMultimap::List>(std::move(values)));
        else
            headers.Add(name, JoinValues(values));
    };
    for (auto& [name, values] : message.Headers) add(name, values);
    if (message.Content)
        for (auto& [name, values] : message.Content->Headers) add(name, values);
    return response;
}
}  // namespace detail

// ---- retry ----------------------------------------------------------------------------

base::Task<PolicyResult> SimpleAsyncRetryPolicy::ExecuteAndCaptureAsync(
    std::function<base::Task<std::shared_ptr<HttpResponseMessage>>()> send) {
    // Attempts count from 0, so a retry count of 2 allows three sends: attempts 0 and 1 may be
    // followed by another, attempt 2 is the last. Zero or less gives one send. There is no pause
    // between attempts. The loop reads members through `this`, so the policy has to outlive its
    // task; the context in RunPipeline holds it that long.
    for (int attempt = 0;; ++attempt) {
        std::exception_ptr failure;
        std::shared_ptr<HttpResponseMessage> response;
        try {
            base::Task<std::shared_ptr<HttpResponseMessage>> attemptTask = send();
            response = co_await attemptTask.ResumeInline();
        } catch (...) {
            failure = std::current_exception();
        }
        bool last = attempt >= _retryCount;
        // Without a `_retryOn` predicate any response counts as success, whatever its status.
        if (!failure && !(_retryOn && _retryOn(*response))) co_return PolicyResult{true, response, nullptr};
        if (last) {
            // A response refused by `_retryOn` comes with no exception, so one is made for
            // RunPipeline to rethrow. With a retry count of 2 it reports 3 attempts.
            if (!failure)
                failure = std::make_exception_ptr(base::InvalidOperationException(base::Format(
                    "The request still failed after {0} attempts (status {1}).", attempt + 1, response->StatusCode)));
            co_return PolicyResult{false, response, failure};
        }
    }
}

// ---- URL -------------------------------------------------------------------------------

void WebRequestPathBuilder::AddPathParameters(const ParameterMap& parameters) {
    for (auto& [name, value] : parameters.Entries()) {
        std::string placeholder = "{" + name + "}";
        // "." and ".." would climb out of their segment once a server normalises the path.
        std::string escaped = value == "." ? "%2E" : value == ".." ? "%2E%2E" : ClientUtilsCore::EscapeDataString(value);
        // Replaces each occurrence of the placeholder: with id 7, "/a/{id}/b/{id}" becomes
        // "/a/7/b/7". Moving `pos` past the inserted text keeps that text from being searched
        // again for the same placeholder. A placeholder with no parameter stays in the path.
        std::size_t pos = 0;
        while ((pos = _path.find(placeholder, pos)) != std::string::npos) {
            _path.replace(pos, placeholder.size(), escaped);
            pos += escaped.size();
        }
    }
}

void WebRequestPathBuilder::AddQueryParameters(const Multimap<std::string, std::string>& parameters) {
    // A key with several values is repeated: tag with a and b makes the query "?tag=a&tag=b&",
    // whose last character GetFullUri leaves out.
    for (auto& [key, values] : parameters)
        for (auto& value : *values) _query += key + "=" + ClientUtilsCore::EscapeDataString(value) + "&";
}

std::string WebRequestPathBuilder::GetFullUri() const {
    std::string uri;
    uri.reserve(_baseUrl.size() + _path.size() + _query.size());
    // `_query` starts as "?" and only grows, so the subtraction cannot wrap. With no parameters
    // the count is 0 and nothing of it is appended.
    uri.append(_baseUrl).append(_path).append(_query, 0, _query.size() - 1);  // without the last '?' or '&'
    return uri;
}

// ---- client ------------------------------------------------------------------------------

ApiClientCore::ApiClientCore(const std::optional<std::string>& basePath) {
    if (!basePath || basePath->empty()) throw base::ArgumentException("basePath cannot be empty");
    _httpClientHandler = std::make_shared<HttpClientHandler>();
    _httpClient = std::make_shared<HttpClient>(_httpClientHandler);
    _disposeClient = true;
    _baseUrl = *basePath;
}

ApiClientCore::ApiClientCore(std::shared_ptr<HttpClient> client, const std::optional<std::string>& basePath,
                             std::shared_ptr<HttpClientHandler> handler) {
    if (!client) throw base::ArgumentNullException("client cannot be null");
    if (!basePath || basePath->empty()) throw base::ArgumentException("basePath cannot be empty");
    // The handler may be null. Calls then work until the configuration or the request asks for a
    // proxy, client certificates or cookies, which Prepare refuses.
    _httpClientHandler = std::move(handler);
    _httpClient = std::move(client);
    _baseUrl = *basePath;
}

ApiClientCore::~ApiClientCore() = default;

void ApiClientCore::Dispose() {
    // Only the constructor that makes its own client sets the flag; a client handed in stays open
    // for its owner.
    if (_disposeClient) _httpClient->Dispose();
}

// Builds the message in the order URI, headers, body, cookies, and sends nothing. Headers are
// appended, not replaced: user agent first, then the configuration's defaults, then the call's
// own, so a name given in both of the last two is listed twice.
std::shared_ptr<HttpRequestMessage> ApiClientCore::NewRequest(const HttpMethod& method, const std::string& path,
                                                              const RequestOptions& options,
                                                              const ReadableConfigurationPtr& configuration) const {
    if (!configuration) throw base::ArgumentNullException("configuration");
    auto request = std::make_shared<HttpRequestMessage>();
    request->Method = method;
    if (options.PathParameters.Count() == 0 && options.QueryParameters.Count() == 0) {
        // What the builder makes of no parameters, the base URL and the path, without its copies.
        request->RequestUri.reserve(_baseUrl.size() + path.size());
        request->RequestUri.append(_baseUrl).append(path);
    } else {
        WebRequestPathBuilder builder(_baseUrl, path);
        builder.AddPathParameters(options.PathParameters);
        builder.AddQueryParameters(options.QueryParameters);
        request->RequestUri = builder.GetFullUri();
    }
    request->Target();  // refuses what is no absolute http(s) URI
    request->Headers.reserve(8);

    if (auto userAgent = configuration->UserAgent()) {
        ThrowIfHeaderInjection(*userAgent, "value");
        request->Headers.emplace_back("User-Agent", std::move(*userAgent));  // the accessor's copy is this request's
    }
    if (auto defaults = configuration->DefaultHeaders()) {
        for (auto& [name, value] : defaults->Entries()) {
            ThrowIfHeaderInjection(name, "name");
            ThrowIfHeaderInjection(value, "value");
            // Default headers are held to a stricter rule than the call's own: a malformed name or
            // a body header throws here, while the loop below leaves such a header out.
            if (!IsHeaderToken(name)) throw base::FormatException("The header name '" + name + "' format is invalid.");
            if (IsContentHeaderName(name))
                throw base::InvalidOperationException("Misused header name, '" + name +
                                                      "'. Make sure request headers are used with HttpRequestMessage, "
                                                      "response headers with HttpResponseMessage, and content headers with "
                                                      "HttpContent objects.");
            request->Headers.emplace_back(name, value);
        }
    }
    for (auto& [name, values] : options.HeaderParameters) {
        ThrowIfHeaderInjection(name, "name");
        // Checked before the skip below, since a Content-Type left out of the request headers
        // still has its value read to choose the body.
        for (auto& v : *values) ThrowIfHeaderInjection(v, "value");
        // Body headers and names that are no header token do not become request headers.
        if (!IsHeaderToken(name) || IsContentHeaderName(name)) continue;
        for (auto& v : *values) request->Headers.emplace_back(name, v);
    }

    std::optional<std::string> contentType;
    if (options.HeaderParameters.ContainsKey("Content-Type")) {
        const auto& list = options.HeaderParameters["Content-Type"];
        if (list && !list->empty()) contentType = list->front();
    }
    // The body is chosen by exact, case-sensitive match on the first Content-Type value, and the
    // two form types win over `options.Data`. "multipart/form-data; charset=utf-8" matches neither
    // and falls through to Data. With no match and no Data the request has no content.
    if (contentType == "multipart/form-data") {
        request->Content = PrepareMultipartFormDataContent(options);
    } else if (contentType == "application/x-www-form-urlencoded") {
        auto content = std::make_shared<HttpContent>();
        // Form encoding writes a space as '+'. Escaping comes first, so a literal plus is already
        // "%2B" and cannot be confused with one: "a b+c" becomes "a%20b%2Bc", then "a+b%2Bc". The
        // extra step of 2 and the loop's own increment pass over all three characters of "%20".
        auto encode = [](const std::string& s) {
            std::string e = ClientUtilsCore::EscapeDataString(s), out;
            for (std::size_t i = 0; i < e.size(); ++i) {
                if (e.compare(i, 3, "%20") == 0) {
                    out += '+';
                    i += 2;
                } else {
                    out += e[i];
                }
            }
            return out;
        };
        for (auto& [k, v] : options.FormParameters.Entries())
            content->Body += (content->Body.empty() ? "" : "&") + encode(k) + "=" + encode(v);
        content->Headers.push_back({"Content-Type", {"application/x-www-form-urlencoded"}});
        request->Content = content;
    } else if (options.Data.HasValue()) {
        auto content = std::make_shared<HttpContent>();
        if (auto& file = options.Data.File()) {
            content->Body = ReadAll(file->Content);
            // The caller's Content-Type is used for a file; the JSON branch sets its own whatever
            // the caller named.
            std::string type = contentType.value_or("application/octet-stream");
            ThrowIfHeaderInjection(type, "mediaType");
            content->Headers.push_back({"Content-Type", {type}});
        } else {
            CustomJsonCodec codec(SerializerSettings, configuration);
            content->Body = codec.Serialize(options.Data);
            content->Headers.push_back({"Content-Type", {"application/json; charset=utf-8"}});
        }
        request->Content = content;
    }
    // Prepare reads this entry and adds the cookies to the handler's store just before the send.
    if (!options.Cookies.empty()) request->Properties["CookieContainer"] = options.Cookies;
    return request;
}

// Lays out the form fields first and the files after them, in one string held in memory. With
// boundary B and two parts the frame is "--B", part, "--B", part, "--B--".
std::shared_ptr<HttpContent> ApiClientCore::PrepareMultipartFormDataContent(const RequestOptions& options) const {
    std::string boundary = "---------" + base::Guid::NewGuid().ToString();
    for (auto& c : boundary) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto content = std::make_shared<HttpContent>();
    std::string& body = content->Body;
    bool first = true;
    auto startPart = [&] {
        // The line break before a boundary belongs to the delimiter and not to the preceding part,
        // so file bytes gain nothing at their end. The first boundary has no part before it and
        // goes without.
        body += first ? "--" + boundary + "\r\n" : "\r\n--" + boundary + "\r\n";
        first = false;
    };
    for (auto& [key, value] : options.FormParameters.Entries()) {
        RequireName(key, "name");
        startPart();
        body += "Content-Type: text/plain; charset=utf-8\r\n";
        body += "Content-Disposition: form-data; name=" + DispositionValue(key) + "\r\n\r\n";
        body += value;
    }
    if (options.FileParameters.Count() > 0) {
        for (auto& [key, files] : options.FileParameters) {
            RequireName(key, "name");
            for (auto& file : *files) {
                RequireName(file->Name, "fileName");
                // The content type is written as it is, unlike the names, which DispositionValue
                // escapes; a line break in it would start a new header line.
                ThrowIfHeaderInjection(file->ContentType, "mediaType");
                startPart();
                body += "Content-Type: " + file->ContentType + "\r\n";
                // The file name is sent twice: `filename` for receivers that read only the plain
                // form, and `filename*` as percent-encoded UTF-8.
                body += "Content-Disposition: form-data; name=" + DispositionValue(key) +
                        "; filename=" + DispositionValue(file->Name) +
                        "; filename*=utf-8''" + ClientUtilsCore::EscapeDataString(file->Name) + "\r\n\r\n";
                body += ReadAll(file->Content);
            }
        }
    }
    // With no parts the body is the closing boundary alone.
    body += first ? "--" + boundary + "--\r\n" : "\r\n--" + boundary + "--\r\n";
    content->Headers.push_back({"Content-Type", {"multipart/form-data; boundary=\"" + boundary + "\""}});
    return content;
}

std::shared_ptr<IApiResponse> ApiClientCore::Execute(const HttpMethod& method, const std::string& path,
                                                     const RequestOptions& options,
                                                     const ReadableConfigurationPtr& configuration,
                                                     const ResponseHandling& handling) {
    if (HttpClient::OnTransportThread())
        throw base::InvalidOperationException("A blocking request cannot wait on the HTTP transport thread; await the asynchronous form.");
    auto config = configuration ? configuration : DefaultConfiguration();
    auto request = NewRequest(method, path, options, config);
    PipelineContext ctx{_httpClient, _httpClientHandler, SerializerSettings, std::move(request), std::move(config), {},
                        handling, AsyncRetryPolicy(), /*Blocking=*/true};
    // Without a policy the coroutine has nothing to add and is bypassed. With one, `Blocking`
    // makes each send run on the calling thread, and Get returns the result or rethrows the
    // pipeline's error.
    if (!ctx.Policy) return RunBlocking(ctx);
    auto task = RunPipeline(std::move(ctx));
    return task.Get();
}

base::Task<std::shared_ptr<IApiResponse>> ApiClientCore::ExecuteAsync(const HttpMethod& method, const std::string& path,
                                                                      const RequestOptions& options,
                                                                      const ReadableConfigurationPtr& configuration,
                                                                      base::CancellationToken token,
                                                                      const ResponseHandling& handling) {
    auto config = configuration ? configuration : DefaultConfiguration();
    // Built at the call and not in the coroutine: nothing refers to `options` from here on, so the
    // caller may drop them once the task is returned.
    auto request = NewRequest(method, path, options, config);
    return ExecAsync(std::move(request), std::move(config), std::move(token), handling);
}

base::Task<std::shared_ptr<IApiResponse>> ApiClientCore::ExecAsync(std::shared_ptr<HttpRequestMessage> request,
                                                                   ReadableConfigurationPtr configuration,
                                                                   base::CancellationToken token, ResponseHandling handling) {
    // The policy is read once into the context, so replacing it later does not affect a call under
    // way. `Blocking` keeps its default, which makes Send use SendAsync.
    PipelineContext ctx{_httpClient, _httpClientHandler, SerializerSettings, std::move(request), std::move(configuration),
                        std::move(token), std::move(handling), AsyncRetryPolicy()};
    return RunPipeline(std::move(ctx));
}

}  // namespace Tavro::Runtime
