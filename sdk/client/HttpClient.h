#pragma once
// The curl transport: HttpClient sends asynchronous requests through the
// process's one libcurl transport thread (multi interface) and blocking ones on
// the calling thread; both share one connection cache (HTTP/1.1, connections
// kept alive and reused), DNS answers and TLS sessions. The response body is
// held in full; a response header line over 16 KiB fails the request.
#include <chrono>
#include <memory>
#include <optional>

#include "base/Cancellation.h"
#include "base/Task.h"
#include "sdk/client/Http.h"

namespace Tavro::Runtime {

class HttpClient {
public:
    explicit HttpClient(std::shared_ptr<HttpClientHandler> handler = std::make_shared<HttpClientHandler>());
    ~HttpClient();  // requests in flight go on; Dispose() cancels them
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const std::shared_ptr<HttpClientHandler>& Handler() const { return _handler; }
    using Deadline = std::chrono::steady_clock::time_point;
    // Completes on the transport thread. Cancellation of `token`, or reaching
    // `deadline`, fails it with base::TaskCanceledException; a transport failure
    // with base::IOException.
    base::Task<std::shared_ptr<HttpResponseMessage>> SendAsync(std::shared_ptr<HttpRequestMessage> request,
                                                               base::CancellationToken token = {},
                                                               std::optional<Deadline> deadline = std::nullopt);
    // Performs the request on the calling thread and returns its response; fails as SendAsync
    // does, by throwing. Dispose() from another thread cancels it within a second.
    std::shared_ptr<HttpResponseMessage> Send(std::shared_ptr<HttpRequestMessage> request,
                                              std::optional<Deadline> deadline = std::nullopt);
    // Cancels the requests in flight, ending their tasks on the calling thread; later sends fail.
    // Idempotent.
    void Dispose();
    bool IsDisposed() const;

    // True on the transport thread itself (a blocking wait there would never end).
    static bool OnTransportThread();

private:
    struct State;
    std::shared_ptr<HttpClientHandler> _handler;
    std::shared_ptr<State> _state;
};

}  // namespace Tavro::Runtime
