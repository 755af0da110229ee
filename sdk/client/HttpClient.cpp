#include "sdk/client/HttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/Errors.h"
#include "base/Format.h"

namespace Tavro::Runtime {

namespace {

using base::EqualsIgnoreCase;

thread_local bool tOnTransportThread = false;

struct Transfer {
    std::uint64_t Id = 0;
    CURL* Easy = nullptr;
    curl_slist* Slist = nullptr;
    std::shared_ptr<HttpRequestMessage> Request;
    std::shared_ptr<HttpClientHandler> Handler;
    Uri Target;
    std::string Body;
    std::string StatusLine;
    HeaderList Headers;
    std::string ResponseBody;
    char Error[CURL_ERROR_SIZE] = {0};
    base::TaskCompletionSource<std::shared_ptr<HttpResponseMessage>> Completion;
    base::CancellationRegistration Registration;
    std::function<void(std::uint64_t)> Forget;  // drops it from its client's list
    std::atomic<bool> Cancelled{false};
    std::optional<std::chrono::steady_clock::time_point> Deadline;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->ResponseBody.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        t->StatusLine = std::string(TrimHeaderWhitespace(line));
        t->Headers.clear();
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    std::string name(TrimHeaderWhitespace(line.substr(0, colon)));
    std::string value(TrimHeaderWhitespace(line.substr(colon + 1)));
    for (auto& [n, values] : t->Headers)
        if (EqualsIgnoreCase(n, name)) {
            values.push_back(std::move(value));
            return size * count;
        }
    t->Headers.emplace_back(std::move(name), std::vector<std::string>{std::move(value)});
    return size * count;
}

class Transport {
public:
    static Transport& Instance() {
        static Transport transport;
        return transport;
    }

    void Submit(std::shared_ptr<Transfer> transfer) {
        {
            std::lock_guard lock(_mutex);
            _toAdd.push_back(std::move(transfer));
        }
        curl_multi_wakeup(_multi);
    }
    void Cancel(std::uint64_t id) {
        {
            std::lock_guard lock(_mutex);
            _toCancel.push_back(id);
        }
        curl_multi_wakeup(_multi);
    }
    std::uint64_t NextId() { return ++_nextId; }
    CURL* Acquire();

private:
    Transport() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _multi = curl_multi_init();
        curl_multi_setopt(_multi, CURLMOPT_MAXCONNECTS, 64L);
        _thread = std::thread([this] { Run(); });
    }
    ~Transport() {
        _stop = true;
        curl_multi_wakeup(_multi);
        if (_thread.joinable()) _thread.join();
        for (auto& [id, t] : _active) {
            curl_multi_remove_handle(_multi, t->Easy);
            Cleanup(*t);
        }
        curl_multi_cleanup(_multi);
        for (CURL* e : _pool) curl_easy_cleanup(e);
    }

    // Easy handles are reset and reused; their set-up costs more than the reset.
    void Release(CURL* e) {
        curl_easy_reset(e);
        std::lock_guard lock(_poolMutex);
        if (_pool.size() < 32) {
            _pool.push_back(e);
            return;
        }
        curl_easy_cleanup(e);
    }

    void Cleanup(Transfer& t) {
        if (t.Easy) Release(t.Easy);
        if (t.Slist) curl_slist_free_all(t.Slist);
        t.Easy = nullptr;
        t.Slist = nullptr;
    }

    void Run() {
        tOnTransportThread = true;
        while (!_stop) {
            std::deque<std::shared_ptr<Transfer>> adds;
            std::vector<std::uint64_t> cancels;
            {
                std::lock_guard lock(_mutex);
                adds.swap(_toAdd);
                cancels.swap(_toCancel);
            }
            for (auto& t : adds) {
                if (t->Cancelled) {
                    Finish(t, std::make_exception_ptr(base::TaskCanceledException("A task was canceled.")));
                    continue;
                }
                _active[t->Id] = t;
                curl_multi_add_handle(_multi, t->Easy);
            }
            for (auto id : cancels) {
                auto it = _active.find(id);
                if (it == _active.end()) continue;
                auto t = it->second;
                _active.erase(it);
                curl_multi_remove_handle(_multi, t->Easy);
                Finish(t, std::make_exception_ptr(base::TaskCanceledException("A task was canceled.")));
            }
            // Requests whose time is up end as cancelled; the pipeline tells a time-out by its deadline.
            auto now = std::chrono::steady_clock::now();
            std::vector<std::shared_ptr<Transfer>> expired;
            long waitMs = 1000;
            for (auto& [id, t] : _active) {
                if (!t->Deadline) continue;
                if (*t->Deadline <= now) {
                    expired.push_back(t);
                } else {
                    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*t->Deadline - now).count() + 1;
                    if (left < waitMs) waitMs = static_cast<long>(left);
                }
            }
            for (auto& t : expired) {
                _active.erase(t->Id);
                curl_multi_remove_handle(_multi, t->Easy);
                Finish(t, std::make_exception_ptr(base::TaskCanceledException("A task was canceled.")));
            }
            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* raw = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
                CURLcode code = msg->data.result;
                auto it = _active.find(raw->Id);
                if (it == _active.end()) continue;
                auto t = it->second;
                _active.erase(it);
                curl_multi_remove_handle(_multi, t->Easy);
                if (code != CURLE_OK) {
                    std::string detail = t->Error[0] ? t->Error : curl_easy_strerror(code);
                    Finish(t, std::make_exception_ptr(
                                  base::IOException("An error occurred while sending the request. " + detail)));
                } else {
                    Finish(t, nullptr);
                }
            }
            curl_multi_poll(_multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
        }
    }

    void Finish(const std::shared_ptr<Transfer>& t, std::exception_ptr error) {
        long status = 0;
        if (!error) curl_easy_getinfo(t->Easy, CURLINFO_RESPONSE_CODE, &status);
        Cleanup(*t);
        t->Registration.Dispose();
        if (t->Forget) t->Forget(t->Id);
        if (error) {
            t->Completion.TrySetException(error);
            return;
        }
        auto response = std::make_shared<HttpResponseMessage>();
        response->StatusCode = static_cast<int>(status);
        // "HTTP/1.1 404 Not Found": the phrase after the code, else the standard one.
        std::string_view line = t->StatusLine;
        auto firstSpace = line.find(' ');
        std::string reason;
        if (firstSpace != std::string_view::npos) {
            auto secondSpace = line.find(' ', firstSpace + 1);
            if (secondSpace != std::string_view::npos) reason = std::string(TrimHeaderWhitespace(line.substr(secondSpace + 1)));
        }
        response->ReasonPhrase = reason.empty() ? StandardReasonPhrase(response->StatusCode) : reason;
        auto content = std::make_shared<HttpContent>();
        content->Body = std::move(t->ResponseBody);
        for (auto& h : t->Headers) {
            if (IsContentHeaderName(h.first)) content->Headers.push_back(h);
            else response->Headers.push_back(h);
            if (EqualsIgnoreCase(h.first, "Set-Cookie") && t->Handler && t->Handler->UseCookies)
                for (auto& v : h.second) t->Handler->Cookies()->SetCookies(t->Target, v);
        }
        response->Content = std::move(content);
        response->RequestMessage = t->Request;
        t->Completion.TrySetResult(std::move(response));
    }

    CURLM* _multi = nullptr;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<std::uint64_t> _nextId{0};
    std::mutex _mutex;
    std::deque<std::shared_ptr<Transfer>> _toAdd;
    std::vector<std::uint64_t> _toCancel;
    std::unordered_map<std::uint64_t, std::shared_ptr<Transfer>> _active;
    std::mutex _poolMutex;
    std::vector<CURL*> _pool;
};

CURL* Transport::Acquire() {
    {
        std::lock_guard lock(_poolMutex);
        if (!_pool.empty()) {
            CURL* e = _pool.back();
            _pool.pop_back();
            return e;
        }
    }
    return curl_easy_init();
}

void Configure(Transfer& t) {
    CURL* e = t.Easy;
    const auto& req = *t.Request;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_URL, t.Target.Text.c_str());
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.Error);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Verification of the server is not negotiable.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (t.Handler) {
        auto ca = t.Handler->CaCertificatesFile();
        if (!ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());
        auto certs = t.Handler->ClientCertificates();
        if (!certs.empty()) {
            curl_easy_setopt(e, CURLOPT_SSLCERT, certs.front().CertificateFile.c_str());
            curl_easy_setopt(e, CURLOPT_SSLCERTTYPE, "PEM");
            if (!certs.front().KeyFile.empty()) curl_easy_setopt(e, CURLOPT_SSLKEY, certs.front().KeyFile.c_str());
            if (certs.front().KeyPassword) curl_easy_setopt(e, CURLOPT_KEYPASSWD, certs.front().KeyPassword->c_str());
        }
        if (auto proxy = t.Handler->Proxy()) {
            curl_easy_setopt(e, CURLOPT_PROXY, proxy->Address.c_str());
            if (proxy->Username) curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxy->Username->c_str());
            if (proxy->Password) curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, proxy->Password->c_str());
            std::string bypass;
            for (auto& b : proxy->BypassList) bypass += (bypass.empty() ? "" : ",") + b;
            if (!bypass.empty()) curl_easy_setopt(e, CURLOPT_NOPROXY, bypass.c_str());
        } else {
            curl_easy_setopt(e, CURLOPT_PROXY, "");  // no proxy unless one is configured
        }
    } else {
        curl_easy_setopt(e, CURLOPT_PROXY, "");
    }

    const std::string& method = req.Method.Method;
    bool hasBody = req.Content != nullptr;
    bool sendsLength = hasBody || method == "POST" || method == "PUT" || method == "PATCH";
    if (method == "GET" && !hasBody) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (sendsLength) {
            if (hasBody) t.Body = req.Content->Body;
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.Body.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.Body.size()));
        }
    }

    bool hasAccept = false;
    auto add = [&](const std::string& name, const std::string& value) {
        // "Name;" is curl's way to send a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t.Slist = curl_slist_append(t.Slist, line.c_str());
    };
    for (auto& [name, value] : req.Headers) {
        if (EqualsIgnoreCase(name, "Accept")) hasAccept = true;
        add(name, value);
    }
    bool hasContentType = false;
    if (hasBody)
        for (auto& [name, values] : req.Content->Headers) {
            if (EqualsIgnoreCase(name, "Content-Length")) continue;
            if (EqualsIgnoreCase(name, "Content-Type")) hasContentType = true;
            for (auto& v : values) add(name, v);
        }
    if (t.Handler && t.Handler->UseCookies) {
        auto cookie = t.Handler->Cookies()->GetCookieHeader(t.Target);
        if (!cookie.empty()) add("Cookie", cookie);
    }
    if (!hasAccept) t.Slist = curl_slist_append(t.Slist, "Accept:");
    if (sendsLength && !hasContentType) t.Slist = curl_slist_append(t.Slist, "Content-Type:");
    t.Slist = curl_slist_append(t.Slist, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.Slist);
}

}  // namespace

struct HttpClient::State {
    std::mutex Mutex;
    bool Disposed = false;
    std::map<std::uint64_t, std::weak_ptr<Transfer>> InFlight;
};

HttpClient::HttpClient(std::shared_ptr<HttpClientHandler> handler)
    : _handler(std::move(handler)), _state(std::make_shared<State>()) {
    Transport::Instance();
}

// Dropping the last reference lets requests in flight finish; only Dispose() cancels them.
HttpClient::~HttpClient() = default;

bool HttpClient::OnTransportThread() { return tOnTransportThread; }

bool HttpClient::IsDisposed() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Disposed;
}

void HttpClient::Dispose() {
    std::map<std::uint64_t, std::weak_ptr<Transfer>> inFlight;
    {
        std::lock_guard lock(_state->Mutex);
        if (_state->Disposed) return;
        _state->Disposed = true;
        inFlight.swap(_state->InFlight);
    }
    for (auto& [id, weak] : inFlight) {
        // The flag also catches a transfer the transport thread has not picked up yet.
        if (auto t = weak.lock()) t->Cancelled = true;
        Transport::Instance().Cancel(id);
    }
}

base::Task<std::shared_ptr<HttpResponseMessage>> HttpClient::SendAsync(std::shared_ptr<HttpRequestMessage> request,
                                                                       base::CancellationToken token,
                                                                       std::optional<Deadline> deadline) {
    using Result = base::Task<std::shared_ptr<HttpResponseMessage>>;
    if (IsDisposed())
        return Result::FromException(std::make_exception_ptr(
            base::InvalidOperationException("Cannot access a disposed object. Object name: 'HttpClient'.")));
    if (token.IsCancellationRequested()) return Result::Canceled();
    auto t = std::make_shared<Transfer>();
    try {
        t->Target = Uri::Parse(request->RequestUri);
    } catch (...) {
        return Result::FromException(std::current_exception());
    }
    auto& transport = Transport::Instance();
    t->Id = transport.NextId();
    t->Request = std::move(request);
    t->Handler = _handler;
    t->Deadline = deadline;
    t->Easy = transport.Acquire();
    if (!t->Easy) return Result::FromException(std::make_exception_ptr(base::IOException("Could not start a transfer.")));
    Configure(*t);
    auto task = t->Completion.Task();
    {
        std::lock_guard lock(_state->Mutex);
        _state->InFlight.emplace(t->Id, t);
    }
    std::weak_ptr<State> weak = _state;
    t->Forget = [weak](std::uint64_t id) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->Mutex);
            s->InFlight.erase(id);
        }
    };
    if (token.CanBeCanceled()) {
        std::weak_ptr<Transfer> weakTransfer = t;
        t->Registration = token.Register([weakTransfer] {
            if (auto transfer = weakTransfer.lock()) {
                transfer->Cancelled = true;
                Transport::Instance().Cancel(transfer->Id);
            }
        });
    }
    transport.Submit(t);
    return task;
}

}  // namespace Tavro::Runtime
