#include "sdk/client/HttpClient.h"

#include <curl/curl.h>
#include <time.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/Errors.h"
#include "base/Format.h"
#include "base/WorkerThread.h"

namespace Tavro::Runtime {

namespace {

using base::EqualsIgnoreCase;

thread_local bool tOnTransportThread = false;

// libcurl takes header lines up to 100 kB; nothing this client reads needs more than a few hundred
// bytes, and a longer line is refused before any of it is kept or parsed.
constexpr std::size_t kMaxHeaderLine = 16 * 1024;

const std::string kNoBody;
const char* const kCanceled = "A task was canceled.";

// The options an easy handle was set up with that stay the same from one request to the next:
// the way its method goes out and what the handler says of TLS and proxies. A pooled handle
// whose set-up matches the next request's keeps its options; only the request's own (URL,
// headers, body, time-out) are set again.
struct Setup {
    enum class Verb { Get, Head, Post, Custom, CustomWithBody };
    Verb Kind = Verb::Get;
    std::string CaFile;
    std::optional<ClientCertificate> Certificate;
    std::optional<WebProxy> Proxy;
    friend bool operator==(const Setup&, const Setup&) = default;
};

struct Exchange;

// A pooled easy handle with what it was last given, so that a request sets only what differs.
// Its callbacks' data points here, once; `Current` is the exchange it is carrying.
struct EasyHandle {
    CURL* Easy = nullptr;
    std::optional<Setup> Applied;  // none: fresh from curl_easy_init
    std::uint64_t AppliedStamp = 0;  // the handler settings `Applied` was read under (none: 0)
    Exchange* Current = nullptr;
    // The URL libcurl holds, so that a request to the same one does not set it again.
    std::string Url;
    // The header lines of the last request (each ended by a NUL) and the list made of them.
    std::string HeaderLines;
    curl_slist* Headers = nullptr;
    long TimeoutMs = 0;     // libcurl's defaults
    bool Progress = false;
    char Error[CURL_ERROR_SIZE] = {0};  // libcurl's message for the last failure

    ~EasyHandle() {
        if (Headers) curl_slist_free_all(Headers);
        if (Easy) curl_easy_cleanup(Easy);
    }
};

// One request and its response as they cross libcurl, on whichever thread performs it.
struct Exchange {
    std::unique_ptr<EasyHandle> Handle;
    CURL* Easy = nullptr;
    std::shared_ptr<HttpRequestMessage> Request;
    std::shared_ptr<HttpClientHandler> Handler;
    const Uri* Target = nullptr;  // the request's own parse of its URI
    std::string StatusLine;
    HeaderList Headers;
    std::string ResponseBody;
    std::string Refusal;  // why a callback stopped the transfer
    std::atomic<bool> Cancelled{false};
    // A blocking send's deadline when libcurl's own time-out is not used for it (see Send).
    std::chrono::steady_clock::time_point LongDeadline = std::chrono::steady_clock::time_point::max();
    bool PastDeadline = false;
};

// An exchange performed by the transport thread.
struct Transfer : Exchange {
    std::uint64_t Id = 0;
    base::TaskCompletionSource<std::shared_ptr<HttpResponseMessage>> Completion;
    base::CancellationRegistration Registration;
    std::function<void(std::uint64_t)> Forget;  // drops it from its client's list
    std::optional<std::chrono::steady_clock::time_point> Deadline;
};

// The clock of steady_clock as the kernel last ticked it: behind by at most one tick, which a
// deadline that may be a second late can well bear, and far cheaper to read at the rate libcurl
// calls the progress callback.
std::chrono::steady_clock::time_point CoarseNow() {
    timespec ts{};
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) != 0) return std::chrono::steady_clock::now();
    return std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
}

// Lets Dispose() stop a blocking send, and ends one past a long deadline: libcurl calls it at
// least once a second while waiting (and far more often while data flows, so the clock is read
// only when there is such a deadline, and coarsely).
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<EasyHandle*>(user)->Current;
    if (t->Cancelled) return 1;
    if (t->LongDeadline != std::chrono::steady_clock::time_point::max() && CoarseNow() >= t->LongDeadline) {
        t->PastDeadline = true;
        return 1;
    }
    return 0;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    static_cast<EasyHandle*>(user)->Current->ResponseBody.append(data, size * count);
    return size * count;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<EasyHandle*>(user)->Current;
    std::string_view line(data, size * count);
    if (line.size() > kMaxHeaderLine) {
        t->Refusal = base::Format("A response header line is longer than {0} bytes.", kMaxHeaderLine);
        return 0;
    }
    if (line.starts_with("HTTP/")) {
        t->StatusLine = std::string(TrimHeaderWhitespace(line));
        t->Headers.clear();
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    std::string_view name = TrimHeaderWhitespace(line.substr(0, colon));
    std::string_view value = TrimHeaderWhitespace(line.substr(colon + 1));
    for (auto& [n, values] : t->Headers)
        if (EqualsIgnoreCase(n, name)) {
            values.emplace_back(value);
            return size * count;
        }
    if (t->Headers.empty()) t->Headers.reserve(8);
    auto& values = t->Headers.emplace_back(std::string(name), std::vector<std::string>()).second;
    values.emplace_back(value);  // not a braced list: that would make the value twice
    return size * count;
}

// What every request of the process shares, on the transport thread or a caller's: the
// connection cache, DNS answers and TLS sessions (one libcurl share handle), and the pool of easy
// handles. Cookies live in each handler's own container, which both paths read and fill.
class Shared {
public:
    static Shared& Instance() {
        static Shared shared;
        return shared;
    }
    CURLSH* Share() const { return _share; }

    std::unique_ptr<EasyHandle> Acquire() {
        {
            std::lock_guard lock(_poolMutex);
            if (!_pool.empty()) {
                auto handle = std::move(_pool.back());
                _pool.pop_back();
                return handle;
            }
        }
        CURL* e = curl_easy_init();
        if (!e) return nullptr;
        auto handle = std::make_unique<EasyHandle>();
        handle->Easy = e;
        return handle;
    }
    // Easy handles are reused with their options (see Setup).
    void Release(std::unique_ptr<EasyHandle> handle) {
        handle->Current = nullptr;
        std::lock_guard lock(_poolMutex);
        if (_pool.size() < 32) _pool.push_back(std::move(handle));
    }

private:
    Shared() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        _share = curl_share_init();
        curl_share_setopt(_share, CURLSHOPT_LOCKFUNC, &Shared::Lock);
        curl_share_setopt(_share, CURLSHOPT_UNLOCKFUNC, &Shared::Unlock);
        curl_share_setopt(_share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    }
    ~Shared() {
        _pool.clear();
        curl_share_cleanup(_share);
    }
    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<Shared*>(user)->_locks[static_cast<std::size_t>(data) % kLocks].lock();
    }
    static void Unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<Shared*>(user)->_locks[static_cast<std::size_t>(data) % kLocks].unlock();
    }

    static constexpr std::size_t kLocks = CURL_LOCK_DATA_LAST;
    CURLSH* _share = nullptr;
    std::mutex _locks[kLocks];
    std::mutex _poolMutex;
    std::vector<std::unique_ptr<EasyHandle>> _pool;
};

void Cleanup(Exchange& t) {
    if (t.Handle) Shared::Instance().Release(std::move(t.Handle));
    t.Easy = nullptr;
}

// The error a finished transfer reports, or none; read before its handle goes back to the pool.
std::exception_ptr FailureOf(const Exchange& t, CURLcode code) {
    if (code == CURLE_OK) return nullptr;
    const char* error = t.Handle ? t.Handle->Error : "";
    std::string detail = !t.Refusal.empty() ? t.Refusal : error[0] ? std::string(error) : curl_easy_strerror(code);
    return std::make_exception_ptr(base::IOException("An error occurred while sending the request. " + detail));
}

std::shared_ptr<HttpResponseMessage> ResponseOf(Exchange& t);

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
            _queued = true;
        }
        WakeIfAsleep();
    }
    void Cancel(std::uint64_t id) {
        {
            std::lock_guard lock(_mutex);
            _toCancel.push_back(id);
            _queued = true;
        }
        WakeIfAsleep();
    }
    std::uint64_t NextId() { return ++_nextId; }

private:
    Transport() {
        Shared::Instance();  // made first, so it outlives the transport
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
    }

    // A thread blocked in poll() takes several microseconds to wake, a good part of a whole
    // kept-alive loopback exchange, and a request crossing to this thread would pay it twice
    // (once for the request, once for the answer). So after any activity the thread stays
    // awake for a short while, polling without blocking: a request submitted or an answer
    // arriving then is seen at once, and a submission needs no wake-up. Idle, it sleeps.
    static constexpr auto kStayAwake = std::chrono::microseconds(100);

    void WakeIfAsleep() {
        if (_asleep.load()) curl_multi_wakeup(_multi);
    }

    void Run() {
        tOnTransportThread = true;
        // The client's own pipeline resumes here (it awaits with ResumeInline); a caller's
        // coroutine that awaited without a scheduler goes on on the hand-off thread, so no
        // caller code ever holds up the transfers of others.
        base::HandOffScope handOff(&_handOff);
        std::vector<std::shared_ptr<Transfer>> adds, expired;
        std::vector<std::uint64_t> cancels;
        auto awakeUntil = std::chrono::steady_clock::time_point::min();
        while (!_stop) {
            if (_queued.load()) {
                std::lock_guard lock(_mutex);
                adds.swap(_toAdd);
                cancels.swap(_toCancel);
                _queued = false;
            }
            bool active = !adds.empty() || !cancels.empty();
            for (auto& t : adds) {
                if (t->Cancelled) {
                    Finish(t, std::make_exception_ptr(base::TaskCanceledException(kCanceled)));
                    continue;
                }
                _active[t->Id] = t;
                curl_multi_add_handle(_multi, t->Easy);
            }
            adds.clear();
            for (auto id : cancels) {
                auto it = _active.find(id);
                if (it == _active.end()) continue;
                auto t = it->second;
                _active.erase(it);
                curl_multi_remove_handle(_multi, t->Easy);
                Finish(t, std::make_exception_ptr(base::TaskCanceledException(kCanceled)));
            }
            cancels.clear();
            // Requests whose time is up end as cancelled; the pipeline tells a time-out by its deadline.
            auto now = std::chrono::steady_clock::now();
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
                Finish(t, std::make_exception_ptr(base::TaskCanceledException(kCanceled)));
            }
            expired.clear();
            int running = 0;
            curl_multi_perform(_multi, &running);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                EasyHandle* handle = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &handle);
                auto* raw = static_cast<Transfer*>(handle->Current);
                CURLcode code = msg->data.result;
                auto it = _active.find(raw->Id);
                if (it == _active.end()) continue;
                auto t = it->second;
                _active.erase(it);
                curl_multi_remove_handle(_multi, t->Easy);
                Finish(t, FailureOf(*t, code));
                active = true;
            }
            if (active) awakeUntil = now + kStayAwake;
            if (now < awakeUntil) {
                int events = 0;
                curl_multi_poll(_multi, nullptr, 0, 0, &events);
                if (events > 0) awakeUntil = now + kStayAwake;
                continue;
            }
            // Announced before the last look at the queue, so a submission either is seen here
            // or sees this thread asleep and wakes it.
            _asleep = true;
            if (!_queued.load()) curl_multi_poll(_multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
            _asleep = false;
        }
    }

    void Finish(const std::shared_ptr<Transfer>& t, std::exception_ptr error) {
        std::shared_ptr<HttpResponseMessage> response;
        if (!error) response = ResponseOf(*t);
        Cleanup(*t);
        t->Registration.Dispose();
        if (t->Forget) t->Forget(t->Id);
        if (error) {
            t->Completion.TrySetException(error);
            return;
        }
        t->Completion.TrySetResult(std::move(response));
    }

    CURLM* _multi = nullptr;
    base::WorkerThread _handOff;  // outlives the transport thread, which posts to it
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<std::uint64_t> _nextId{0};
    std::mutex _mutex;
    std::vector<std::shared_ptr<Transfer>> _toAdd;
    std::vector<std::uint64_t> _toCancel;
    std::atomic<bool> _queued{false};  // _toAdd or _toCancel holds something
    std::atomic<bool> _asleep{false};  // blocked in curl_multi_poll, to be woken
    std::unordered_map<std::uint64_t, std::shared_ptr<Transfer>> _active;
};

std::shared_ptr<HttpResponseMessage> ResponseOf(Exchange& t) {
    long status = 0;
    curl_easy_getinfo(t.Easy, CURLINFO_RESPONSE_CODE, &status);
    auto response = std::make_shared<HttpResponseMessage>();
    response->StatusCode = static_cast<int>(status);
    // "HTTP/1.1 404 Not Found": the phrase after the code, else the standard one.
    std::string_view line = t.StatusLine;
    auto firstSpace = line.find(' ');
    if (firstSpace != std::string_view::npos) {
        auto secondSpace = line.find(' ', firstSpace + 1);
        if (secondSpace != std::string_view::npos) response->ReasonPhrase = TrimHeaderWhitespace(line.substr(secondSpace + 1));
    }
    if (response->ReasonPhrase.empty()) response->ReasonPhrase = StandardReasonPhrase(response->StatusCode);
    auto content = std::make_shared<HttpContent>();
    content->Body = std::move(t.ResponseBody);
    // The response keeps the captured list itself; body headers move over to the body, each list
    // in wire order. The body's has room for them all, so it does not grow while they are sorted out.
    auto& headers = response->Headers = std::move(t.Headers);
    content->Headers.reserve(headers.size());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < headers.size(); ++i) {
        auto& h = headers[i];
        if (EqualsIgnoreCase(h.first, "Set-Cookie") && t.Handler && t.Handler->UseCookies)
            for (auto& v : h.second) t.Handler->Cookies()->SetCookies(*t.Target, v);
        if (IsContentHeaderName(h.first)) content->Headers.push_back(std::move(h));
        else if (kept++ != i) headers[kept - 1] = std::move(h);
    }
    headers.erase(headers.begin() + static_cast<std::ptrdiff_t>(kept), headers.end());
    response->Content = std::move(content);
    response->RequestMessage = t.Request;
    return response;
}

void SetTimeout(EasyHandle& handle, long ms) {
    if (handle.TimeoutMs == ms) return;
    curl_easy_setopt(handle.Easy, CURLOPT_TIMEOUT_MS, ms);
    handle.TimeoutMs = ms;
}

// A blocking send watches Dispose() and a long deadline from the progress callback; the
// transport thread needs none.
void SetProgress(EasyHandle& handle, bool on) {
    if (handle.Progress == on) return;
    curl_easy_setopt(handle.Easy, CURLOPT_NOPROGRESS, on ? 0L : 1L);
    handle.Progress = on;
}

// How the request's method goes out.
Setup::Verb VerbOf(const HttpRequestMessage& req) {
    const std::string& method = req.Method.Method;
    bool hasBody = req.Content != nullptr;
    bool sendsLength = hasBody || method == "POST" || method == "PUT" || method == "PATCH";
    if (method == "GET" && !hasBody) return Setup::Verb::Get;
    if (method == "HEAD") return Setup::Verb::Head;
    if (method == "POST") return Setup::Verb::Post;
    return sendsLength ? Setup::Verb::CustomWithBody : Setup::Verb::Custom;
}

// The set-up a request needs from its handle.
Setup SetupOf(Setup::Verb kind, const HttpClientHandler* handler) {
    Setup setup;
    setup.Kind = kind;
    if (handler) {
        setup.CaFile = handler->CaCertificatesFile();
        auto certs = handler->ClientCertificates();
        if (!certs.empty()) setup.Certificate = certs.front();
        if (auto proxy = handler->Proxy()) setup.Proxy = *proxy;
    }
    return setup;
}

// Sets `setup` on a fresh (or just reset) handle; the options of one request come on top.
void Apply(EasyHandle& handle, const Setup& setup) {
    CURL* e = handle.Easy;
    curl_easy_setopt(e, CURLOPT_PRIVATE, &handle);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &handle);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &handle);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &handle);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, handle.Error);
    curl_easy_setopt(e, CURLOPT_SHARE, Shared::Instance().Share());
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Verification of the server is not negotiable.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!setup.CaFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, setup.CaFile.c_str());
    if (auto& cert = setup.Certificate) {
        curl_easy_setopt(e, CURLOPT_SSLCERT, cert->CertificateFile.c_str());
        curl_easy_setopt(e, CURLOPT_SSLCERTTYPE, "PEM");
        if (!cert->KeyFile.empty()) curl_easy_setopt(e, CURLOPT_SSLKEY, cert->KeyFile.c_str());
        if (cert->KeyPassword) curl_easy_setopt(e, CURLOPT_KEYPASSWD, cert->KeyPassword->c_str());
    }
    if (auto& proxy = setup.Proxy) {
        curl_easy_setopt(e, CURLOPT_PROXY, proxy->Address.c_str());
        if (proxy->Username) curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxy->Username->c_str());
        if (proxy->Password) curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, proxy->Password->c_str());
        std::string bypass;
        for (auto& b : proxy->BypassList) bypass += (bypass.empty() ? "" : ",") + b;
        if (!bypass.empty()) curl_easy_setopt(e, CURLOPT_NOPROXY, bypass.c_str());
    } else {
        curl_easy_setopt(e, CURLOPT_PROXY, "");  // no proxy unless one is configured
    }
    if (setup.Kind == Setup::Verb::Get) curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    else if (setup.Kind == Setup::Verb::Head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
}

void Configure(Exchange& t) {
    CURL* e = t.Easy;
    const auto& req = *t.Request;
    auto& handle = *t.Handle;
    Setup::Verb kind = VerbOf(req);
    // Taken before the settings are read: a change while they are read leaves a newer stamp.
    std::uint64_t stamp = t.Handler ? t.Handler->SettingsStamp() : 0;
    // The same verb under the same handler settings as last time needs nothing read again.
    if (!handle.Applied || handle.Applied->Kind != kind || handle.AppliedStamp != stamp) {
        Setup setup = SetupOf(kind, t.Handler.get());
        if (!handle.Applied || !(*handle.Applied == setup)) {
            if (handle.Applied) {
                curl_easy_reset(e);
                handle.Url.clear();
                handle.HeaderLines.clear();
                if (handle.Headers) curl_slist_free_all(handle.Headers);
                handle.Headers = nullptr;
                handle.TimeoutMs = 0;
                handle.Progress = false;
            }
            Apply(handle, setup);
            handle.Applied = std::move(setup);
        }
        handle.AppliedStamp = stamp;
    }
    handle.Current = &t;
    if (handle.Url.empty() || handle.Url != t.Target->Text) {
        curl_easy_setopt(e, CURLOPT_URL, t.Target->Text.c_str());  // libcurl keeps its own copy
        handle.Url = t.Target->Text;
    }
    SetTimeout(handle, 0);  // a blocking send sets its own

    const std::string& method = req.Method.Method;
    bool hasBody = req.Content != nullptr;
    bool sendsLength = kind == Setup::Verb::Post || kind == Setup::Verb::CustomWithBody;
    if (kind == Setup::Verb::Custom || kind == Setup::Verb::CustomWithBody)
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (sendsLength) {
        // The request message is held until the transfer ends, so its body is sent in place.
        const std::string& body = hasBody ? req.Content->Body : kNoBody;
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    }

    bool hasAccept = false;
    // The lines are written into one buffer first: most requests send the very lines the
    // handle's last one did, and then its list is kept as it is.
    thread_local std::string lines;
    lines.clear();
    auto add = [&](std::string_view name, std::string_view value) {
        // "Name;" is curl's way to send a header with an empty value.
        lines.append(name);
        if (value.empty()) lines += ';';
        else lines.append(": ").append(value);
        lines += '\0';
    };
    auto addLine = [&](std::string_view line) {
        lines.append(line);
        lines += '\0';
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
        auto cookie = t.Handler->Cookies()->GetCookieHeader(*t.Target);
        if (!cookie.empty()) add("Cookie", cookie);
    }
    if (!hasAccept) addLine("Accept:");
    if (sendsLength && !hasContentType) addLine("Content-Type:");
    // Only a body could draw libcurl's "Expect: 100-continue"; a request without one needs no line to stop it.
    if (sendsLength) addLine("Expect:");
    if (lines != handle.HeaderLines || !handle.Headers) {
        curl_slist* list = nullptr;
        for (std::size_t at = 0; at < lines.size(); at = lines.find('\0', at) + 1)
            list = curl_slist_append(list, lines.c_str() + at);
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
        if (handle.Headers) curl_slist_free_all(handle.Headers);
        handle.Headers = list;
        handle.HeaderLines = lines;
    }
}

}  // namespace

// libcurl's own time-out costs about a tenth of a kept-alive loopback request; a deadline this
// far off is watched from the progress callback instead, at most a second late.
constexpr long kLongDeadlineMs = 10'000;

struct HttpClient::State {
    std::mutex Mutex;
    bool Disposed = false;
    std::map<std::uint64_t, std::weak_ptr<Transfer>> InFlight;
    std::vector<std::atomic<bool>*> Blocking;  // the cancel flags of blocking sends under way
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
        for (auto* cancelled : _state->Blocking) *cancelled = true;
    }
    for (auto& [id, weak] : inFlight) {
        if (auto t = weak.lock()) {
            // The flag also catches a transfer the transport thread has not picked up yet.
            t->Cancelled = true;
            // Ended here, on the disposing thread: what awaits it resumes now, and nothing of it
            // is left to run later from the transport thread, when its scheduler may be gone.
            t->Completion.TrySetException(std::make_exception_ptr(base::TaskCanceledException(kCanceled)));
        }
        Transport::Instance().Cancel(id);
    }
}

std::shared_ptr<HttpResponseMessage> HttpClient::Send(std::shared_ptr<HttpRequestMessage> request,
                                                      std::optional<Deadline> deadline) {
    Exchange t;
    // Listed for Dispose() from the start: a Dispose() from here on raises the flag, which is
    // read once more right before the transfer, so one lock tells both the disposed client and
    // a later cancel.
    {
        std::lock_guard lock(_state->Mutex);
        if (_state->Disposed) throw base::InvalidOperationException("Cannot access a disposed object. Object name: 'HttpClient'.");
        _state->Blocking.push_back(&t.Cancelled);
    }
    struct Unlist {
        State& state;
        std::atomic<bool>* cancelled;
        ~Unlist() {
            std::lock_guard lock(state.Mutex);
            std::erase(state.Blocking, cancelled);
        }
    } unlist{*_state, &t.Cancelled};
    t.Target = &request->Target();
    t.Request = std::move(request);
    t.Handler = _handler;
    t.Handle = Shared::Instance().Acquire();
    if (!t.Handle) throw base::IOException("Could not start a transfer.");
    t.Easy = t.Handle->Easy;
    struct Release {
        Exchange& t;
        ~Release() { Cleanup(t); }
    } release{t};
    Configure(t);
    if (deadline) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) throw base::TaskCanceledException(kCanceled);
        if (left > kLongDeadlineMs) t.LongDeadline = *deadline;
        else SetTimeout(*t.Handle, static_cast<long>(left));
    }
    SetProgress(*t.Handle, true);
    if (t.Cancelled) throw base::TaskCanceledException(kCanceled);
    CURLcode code = curl_easy_perform(t.Easy);
    // Both ways a send is cancelled end as they do on the transport thread.
    if (code == CURLE_ABORTED_BY_CALLBACK && (t.Cancelled || t.PastDeadline)) throw base::TaskCanceledException(kCanceled);
    if (code == CURLE_OPERATION_TIMEDOUT && deadline && std::chrono::steady_clock::now() >= *deadline)
        throw base::TaskCanceledException(kCanceled);
    if (auto failure = FailureOf(t, code)) std::rethrow_exception(failure);
    return ResponseOf(t);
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
        t->Target = &request->Target();
    } catch (...) {
        return Result::FromException(std::current_exception());
    }
    auto& transport = Transport::Instance();
    t->Id = transport.NextId();
    t->Request = std::move(request);
    t->Handler = _handler;
    t->Deadline = deadline;
    t->Handle = Shared::Instance().Acquire();
    if (!t->Handle) return Result::FromException(std::make_exception_ptr(base::IOException("Could not start a transfer.")));
    t->Easy = t->Handle->Easy;
    Configure(*t);
    SetProgress(*t->Handle, false);  // the transport thread watches cancellation itself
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
