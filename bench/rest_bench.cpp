// REST runtime costs: requests per second through ApiClient (blocking, which
// performs on the calling thread, and asynchronous, through the transport
// thread) over a kept-alive loopback connection against plain libcurl doing the
// same requests, and the
// cost of decoding a 100 KB JSON body into models against nlohmann alone.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "sdk/client/namespaces/BLevelApi.h"
#include "sdk/testing/LoopbackServer.h"

using namespace Tavro::Runtime;
namespace Level = Tavro::BLevelApi::Client;

namespace {

// Started on the first call and shared by the HTTP benchmarks. Each calls it ahead of its loop, so
// the start-up is not timed.
Tavro::Testing::LoopbackServer& Server() {
    static auto server = [] {
        auto s = Tavro::Testing::LoopbackServer::StartHttp();
        // The handler ignores the request, so each path gets the same small body.
        s->SetHandler([](const auto&) { return Tavro::Testing::ScriptedResponse::Json(200, R"({"status":"ok"})"); });
        return s;
    }();
    return *server;
}

// The model that the decoding benchmark fills. Its description ties JSON keys to members and is a
// static local, so it is built once and not per element.
struct Entry {
    std::optional<std::string> Id;
    std::optional<std::string> Name;
    int Level = 0;
    double Score = 0;
    bool Active = false;
    std::optional<std::vector<std::string>> Tags;
    static const ModelDescription<Entry>& JsonDescription() {
        static const ModelDescription<Entry> d(
            "Entry", {RequiredMember("id", &Entry::Id), OptionalMember("name", &Entry::Name), OptionalMember("level", &Entry::Level),
                      OptionalMember("score", &Entry::Score), OptionalMember("active", &Entry::Active),
                      OptionalMember("tags", &Entry::Tags)});
        return d;
    }
};

// Builds the same array text on each call, so both decoding benchmarks read identical input.
// Element 91, for example, gets id "e91", level 91 % 90 = 1 and score 113.750000. The "extra"
// object matches no member of Entry, so the decoder also meets a key that the model does not
// describe.
std::string Body100KB() {
    std::string body = "[";
    // The size is tested before an element is added, so the text ends a little above 102400 bytes,
    // never below.
    for (int i = 0; body.size() < 100 * 1024; ++i) {
        if (i) body += ",";
        body += R"({"id":"e)" + std::to_string(i) + R"(","name":"Player )" + std::to_string(i) + R"(","level":)" +
                std::to_string(i % 90) + R"(,"score":)" + std::to_string(i * 1.25) + R"(,"active":true,"tags":["a","b"],"extra":{"x":1}})";
    }
    return body + "]";
}

// GETs of a small JSON body through one ApiClient: blocking, or asynchronous and awaited by a
// blocking wait (the request crosses to the transport thread and its completion comes back).
void ApiClientGets(benchmark::State& state, bool async, std::optional<std::chrono::milliseconds> timeout = std::nullopt) {
    auto config = std::make_shared<Level::Configuration>();
    config->BasePath(Server().BaseUrl());
    // Tests whether a value was given, not whether it is non-zero: zero milliseconds does reach
    // Timeout(), while nullopt leaves the configuration as it was made.
    if (timeout) config->Timeout(*timeout);
    Level::ApiClient client(config->BasePath());
    RequestOptions o;
    o.HeaderParameters.Add("Accept", "application/json");
    for (auto _ : state) {
        // Both forms finish one request before the next begins, so this measures round trips one
        // at a time, not parallel throughput.
        auto r = async ? client.GetAsync<Json>("/v1/ping", o, config).Get() : client.Get<Json>("/v1/ping", o, config);
        benchmark::DoNotOptimize(r.Data());
    }
    // One item per request, which makes the reported item rate requests per second.
    state.SetItemsProcessed(state.iterations());
}

void BM_ApiClientGet(benchmark::State& state) { ApiClientGets(state, false); }
// Wall-clock time is needed because the calling thread mostly waits on the socket. CPU time would
// leave that wait out and make the rate look far too high.
BENCHMARK(BM_ApiClientGet)->UseRealTime();

// The same without the per-request time-out, to show what it costs.
void BM_ApiClientGetNoTimeout(benchmark::State& state) { ApiClientGets(state, false, std::chrono::milliseconds(0)); }
BENCHMARK(BM_ApiClientGetNoTimeout)->UseRealTime();

void BM_ApiClientGetAsync(benchmark::State& state) { ApiClientGets(state, true); }
BENCHMARK(BM_ApiClientGetAsync)->UseRealTime();

// libcurl takes any return value other than the number of bytes offered as a write error and
// aborts the transfer, so the full count is returned although nothing is stored.
size_t Discard(char*, size_t size, size_t count, void* out) {
    (void)out;
    return size * count;
}

void BM_PlainCurlGet(benchmark::State& state) {
    // One handle serves the whole loop, since libcurl keeps the open connection with it and can
    // reuse it for the next request.
    CURL* easy = curl_easy_init();
    std::string url = Server().BaseUrl() + "/v1/ping";
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "User-Agent: Tavro-Api-Client%2F1.0.0%2Fcpp");
    headers = curl_slist_append(headers, "Accept: application/json");
    std::string sink;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    // curl_easy_setopt is variadic and reads a long here, so the cast keeps the argument at the
    // right width.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &sink);
    for (auto _ : state) {
        if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl failed");
    }
    state.SetItemsProcessed(state.iterations());
    // libcurl does not copy the header list, so it has to outlive the last transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_PlainCurlGet)->UseRealTime();

// Decodes a response assembled in memory, so no network time is included.
void BM_DecodeModels100KB(benchmark::State& state) {
    auto response = std::make_shared<HttpResponseMessage>();
    response->Content = std::make_shared<HttpContent>();
    response->Content->Body = Body100KB();
    CustomJsonCodec codec(nullptr);
    for (auto _ : state) {
        // The models are destroyed at the end of each pass, so freeing them is part of the
        // measured time, as it is for the tree in BM_NlohmannParse100KB.
        auto models = codec.DeserializeNow<std::optional<std::vector<std::shared_ptr<Entry>>>>(*response);
        benchmark::DoNotOptimize(models);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(response->Content->Body.size()));
}
BENCHMARK(BM_DecodeModels100KB);

// The baseline: the same text parsed into a generic tree, with no models filled. The gap to
// BM_DecodeModels100KB is what the codec and the models add.
void BM_NlohmannParse100KB(benchmark::State& state) {
    std::string body = Body100KB();
    for (auto _ : state) {
        auto j = nlohmann::ordered_json::parse(body);
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_NlohmannParse100KB);

}  // namespace
