/*
 * Maps a captured request to a canned answer by method and path alone, and prints a request as
 * text. Nothing is stored between calls, so a profile written with PUT does not show up in a later
 * GET. Both functions use only their argument and the clock, which lets them serve as a handler
 * that several connection threads call at once.
 */
#include "sdk/testing/BackendAnswers.h"

#include <chrono>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/testing/Jwt.h"

namespace Tavro::Testing {

namespace {

std::string Token(const std::string& subject, const char* use) {
    using namespace std::chrono;
    // JWT expiry counts in seconds since the epoch; 30 days add 2,592,000.
    auto exp = duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + 30LL * 24 * 3600;
    nlohmann::ordered_json claims{{"sub", subject}, {"use", use}, {"exp", exp}};
    return MakeJwt(claims.dump());
}

nlohmann::ordered_json Tokens(const std::string& subject) {
    return {{"access_token", Token(subject, "access")}, {"refresh_token", Token(subject, "refresh")}};
}

}  // namespace

ScriptedResponse AnswerAsBackend(const CapturedRequest& r) {
    // Without a '?' find gives npos, and substr then takes the whole target.
    const std::string path = r.Target.substr(0, r.Target.find('?'));
    if (r.Method == "POST" && path == "/v1/users") {
        // With exceptions off, a malformed body parses to a discarded value, which is no object,
        // so the fields below come back empty instead of the call throwing.
        auto body = nlohmann::json::parse(r.Body, nullptr, false);
        auto text = [&](const char* key) {
            return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : "";
        };
        nlohmann::ordered_json answer{{"user",
                                       {{"id", "3f2504e0-4f89-11d3-9a0c-0305e82c3301"},
                                        {"username", "player-1"},
                                        {"deviceId", text("deviceId")},
                                        {"vendorAdId", text("vendorAdId")}}},
                                      {"token", Tokens("player-1")}};
        return ScriptedResponse::Json(200, answer.dump());
    }
    // rfind with position 0 is a prefix test, so longer paths that begin this way match too.
    if (r.Method == "POST" && path.rfind("/token/refresh", 0) == 0)
        return ScriptedResponse::Json(200, Tokens("player-1").dump());
    if (r.Method == "GET" && path == "/v1/profiles")
        return ScriptedResponse::Json(200, R"({"gender":"MALE","region":"US","platform":"ANDROID","displayName":"Rider",)"
                                           R"("avatarIconUrl":"","age":0,"avatarIconIndex":1,"data":{}})");
    // The written profile is echoed back; an empty body becomes {} so that the answer still parses
    // as JSON.
    if (r.Method == "PUT" && path == "/v1/profiles") return ScriptedResponse::Json(200, r.Body.empty() ? "{}" : r.Body);
    if (r.Method == "POST" && path == "/v2/progress") return ScriptedResponse::Text(200, "saved");
    if (r.Method == "POST" && path.rfind("/v1/verification/", 0) == 0) return ScriptedResponse::Text(200, "");
    return ScriptedResponse::Text(404, "not here");
}

std::string DescribeRequest(const CapturedRequest& r) {
    std::string out = r.Method + " " + r.Target + " " + r.Version + "\n";
    out += "X-GAME-ID: " + r.Header("X-GAME-ID").value_or("(none)") + "\n";
    // Only the scheme survives; a value without the Bearer prefix is masked whole.
    if (auto auth = r.Header("Authorization"))
        out += std::string("Authorization: ") + (auth->rfind("Bearer ", 0) == 0 ? "Bearer ***" : "***") + "\n";
    if (!r.Body.empty()) out += r.Body + "\n";
    return out + "\n";
}

}  // namespace Tavro::Testing
