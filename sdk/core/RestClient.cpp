#include "sdk/core/RestClient.h"

namespace TavroApiClient {

namespace {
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
        Tavro::Runtime::ThrowIfHeaderInjection(token, "token");
        _defaultHeaders.push_back({"Authorization", "Bearer " + token});
    }
    if (!gameId.empty()) {
        Tavro::Runtime::ThrowIfHeaderInjection(gameId, "gameId");
        _defaultHeaders.push_back({"X-GAME-ID", gameId});
    }
}

std::string RestClient::Resolve(const std::string& endpoint) const {
    if (endpoint.find("://") != std::string::npos) return endpoint;
    const auto authorityStart = _baseUrl.find("://") + 3;
    const auto pathStart = std::min(_baseUrl.find_first_of("/?#", authorityStart), _baseUrl.size());
    const std::string origin = _baseUrl.substr(0, pathStart);
    if (!endpoint.empty() && endpoint.front() == '/') return origin + endpoint;
    std::string path = _baseUrl.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    path = path.empty() ? "/" : path.substr(0, path.rfind('/') + 1);
    return origin + path + endpoint;
}

RestClient::Content RestClient::FormContent(const std::map<std::string, std::string>& parameters) {
    auto content = std::make_shared<Tavro::Runtime::HttpContent>();
    for (const auto& [k, v] : parameters) {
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
