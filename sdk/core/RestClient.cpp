/*
 * Turns an endpoint into a full address and sends it with a fixed set of default headers. Each
 * verb ends in Send, which resolves the endpoint, copies the headers and awaits the shared HTTP
 * client. Resolution splits base and endpoint into URI parts, merges them and joins the result.
 * Send looks at no status; the templates that return a T do that afterwards. The constructor sets
 * the members and later calls only read them.
 */
#include "sdk/core/RestClient.h"

#include <cctype>
#include <optional>

#include "sdk/core/CoreContext.h"

namespace TavroApiClient {

namespace {
// A space becomes + and a byte outside the kept set becomes % and two hex digits: & is 0x26, so it
// gives %26. Looping over unsigned char keeps bytes above 127 valid for isalnum and the shifted
// index within the 16 digits.
std::string FormEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
}  // namespace

RestClient::RestClient(const std::string& baseUrl, const std::string& token, const std::string& gameId)
    : _baseUrl(Tavro::Runtime::Uri::Parse(baseUrl).Text),
      _httpClient(std::make_shared<Tavro::Runtime::HttpClient>()) {
    if (!token.empty()) {
        // The check must come before the header is stored, since Send copies the stored list into
        // each request as it is.
        Tavro::Runtime::ThrowIfHeaderInjection(token, "token");
        _defaultHeaders.push_back({"Authorization", "Bearer " + token});
    }
    if (!gameId.empty()) {
        Tavro::Runtime::ThrowIfHeaderInjection(gameId, "gameId");
        _defaultHeaders.push_back({"X-GAME-ID", gameId});
    }
}

namespace {

// The parts of a URI reference; a part that is absent differs from an empty one.
struct UriParts {
    std::optional<std::string> scheme, authority, query;
    std::string path;
};

UriParts SplitReference(const std::string& text) {
    UriParts parts;
    std::size_t at = 0;
    const auto colon = text.find(':');
    if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(text[0])) &&
        text.find_first_of("/?#") > colon) {
        bool scheme = true;
        for (std::size_t i = 1; i < colon; ++i) {
            const auto c = static_cast<unsigned char>(text[i]);
            if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') scheme = false;
        }
        if (scheme) {
            parts.scheme = text.substr(0, colon);
            at = colon + 1;
        }
    }
    if (text.compare(at, 2, "//") == 0) {
        const auto end = std::min(text.find_first_of("/?#", at + 2), text.size());
        parts.authority = text.substr(at + 2, end - at - 2);
        at = end;
    }
    const auto pathEnd = std::min(text.find_first_of("?#", at), text.size());
    parts.path = text.substr(at, pathEnd - at);
    at = pathEnd;
    if (at < text.size() && text[at] == '?') {
        const auto end = std::min(text.find('#', at), text.size());
        parts.query = text.substr(at + 1, end - at - 1);
    }
    return parts;  // a fragment never goes on the wire
}

// Moves segments from in to out; every pass shortens in, so the loop ends. For /a/b/../c, out
// reaches /a/b, then /../c becomes /c and out drops back to /a, giving /a/c. A .. with nothing
// left to drop has no effect: /../x gives /x.
std::string RemoveDotSegments(std::string in) {
    std::string out;
    while (!in.empty()) {
        if (in.rfind("../", 0) == 0) {
            in.erase(0, 3);
        } else if (in.rfind("./", 0) == 0) {
            in.erase(0, 2);
        } else if (in.rfind("/./", 0) == 0) {
            in.erase(0, 2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.rfind("/../", 0) == 0 || in == "/..") {
            in = in.size() == 3 ? "/" : in.substr(3);
            const auto slash = out.rfind('/');
            out.erase(slash == std::string::npos ? 0 : slash);
        } else if (in == "." || in == "..") {
            in.clear();
        } else {
            const auto next = in.find('/', in[0] == '/' ? 1 : 0);
            out += in.substr(0, next);
            in.erase(0, next == std::string::npos ? in.size() : next);
        }
    }
    return out;
}

}  // namespace

// Resolves the endpoint against the base address as a relative reference.
std::string RestClient::Resolve(const std::string& endpoint) const {
    const UriParts base = SplitReference(_baseUrl);
    const UriParts ref = SplitReference(endpoint);
    UriParts target;
    if (ref.scheme) {
        target = ref;
        target.path = RemoveDotSegments(ref.path);
    } else {
        target.scheme = base.scheme;
        if (ref.authority) {
            target.authority = ref.authority;
            target.path = RemoveDotSegments(ref.path);
            target.query = ref.query;
        } else {
            target.authority = base.authority;
            if (ref.path.empty()) {
                target.path = base.path;
                // Tests presence, not content: an empty endpoint keeps the base's ?old=1, while a
                // lone ? replaces it with an empty query.
                target.query = ref.query ? ref.query : base.query;
            } else {
                if (ref.path.front() == '/') {
                    target.path = RemoveDotSegments(ref.path);
                } else if (base.authority && base.path.empty()) {
                    // The base has a host but no path, so without this slash host and endpoint
                    // would run together.
                    target.path = RemoveDotSegments("/" + ref.path);
                } else {
                    // The base path's last segment is replaced, not extended: with /api/v1/list,
                    // items gives /api/v1/items. A base path ending in a slash is kept whole.
                    const auto slash = base.path.rfind('/');
                    target.path = RemoveDotSegments(
                        (slash == std::string::npos ? std::string() : base.path.substr(0, slash + 1)) + ref.path);
                }
                target.query = ref.query;
            }
        }
    }
    std::string out;
    if (target.scheme) out += *target.scheme + ":";
    if (target.authority) out += "//" + *target.authority;
    out += target.path;
    if (target.query) out += "?" + *target.query;
    return out;
}

// Asked anew for each JSON body written or read, so a client made before the core starts follows
// the core's rule afterwards.
Tavro::Runtime::JsonSerializerSettings RestClient::JsonSettings() {
    const auto* context = Tavro::Api::Core::CoreContext::Live();
    if (context && context->started) return *Tavro::Api::Core::ServiceClients::JsonSettings();
    return {};
}

RestClient::Content RestClient::FormContent(const std::map<std::string, std::string>& parameters) {
    auto content = std::make_shared<Tavro::Runtime::HttpContent>();
    for (const auto& [k, v] : parameters) {
        // Every pair adds at least its =, so a non-empty body means that a pair came before.
        if (!content->Body.empty()) content->Body += '&';
        content->Body += FormEscape(k) + "=" + FormEscape(v);
    }
    content->Headers.push_back({"Content-Type", {"application/x-www-form-urlencoded"}});
    return content;
}

base::Task<RestClient::Response> RestClient::Send(const char* method, std::string endpoint, Content content) {
    auto request = std::make_shared<Tavro::Runtime::HttpRequestMessage>();
    request->Method = Tavro::Runtime::HttpMethod{method};
    request->RequestUri = Resolve(endpoint);
    request->Headers = _defaultHeaders;
    request->Content = std::move(content);
    // This copy keeps the HTTP client alive during the wait. No member is read after it, so the
    // rest of the coroutine does not depend on this object.
    auto client = _httpClient;
    auto send = client->SendAsync(request);
    auto response = co_await send;
    co_return response;
}

base::Task<RestClient::Response> RestClient::GetAsync(std::string endpoint) {
    auto send = Send("GET", std::move(endpoint), nullptr);
    auto response = co_await send;
    co_return response;
}

}  // namespace TavroApiClient
