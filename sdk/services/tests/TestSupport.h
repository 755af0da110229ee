#pragma once
// Shared set-up of the service client tests: a loopback server and a
// configuration of the service under test that points at it, holding the
// game id the way the client core registers it (as the key prefix, so the
// header carries the id and one blank) and an access token.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "sdk/client/ApiException.h"
#include "sdk/client/StringMap.h"
#include "sdk/testing/LoopbackServer.h"

namespace Tavro::ServicesTest {

using Tavro::Testing::CapturedRequest;
using Tavro::Testing::LoopbackServer;
using Tavro::Testing::ScriptedResponse;

template <typename Configuration>
std::shared_ptr<Configuration> ConfigFor(const LoopbackServer& server, std::optional<std::string> accessToken = "tok-1",
                                         std::optional<std::string> gameId = "game-7") {
    auto c = std::make_shared<Configuration>();
    c->BasePath(server.BaseUrl());
    c->AccessToken(std::move(accessToken));
    if (gameId) {
        auto prefix = std::make_shared<Tavro::Runtime::StringMap>();
        prefix->Set("X-GAME-ID", *gameId);
        c->ApiKeyPrefix(prefix);
    }
    return c;
}

// Runs `call`, expects an ApiException and hands it back.
template <typename F>
Tavro::Runtime::ApiException CatchApiException(F&& call) {
    try {
        call();
    } catch (const Tavro::Runtime::ApiException& e) {
        return e;
    }
    ADD_FAILURE() << "no ApiException";
    return Tavro::Runtime::ApiException(0, "");
}

// The request line and the header fields that matter on the wire, without the
// ones that vary (Host, Content-Length, User-Agent), one per line.
inline std::string WireHeaders(const CapturedRequest& request) {
    std::string out = request.Method + " " + request.Target + "\n";
    for (const auto& [name, value] : request.Headers) {
        if (name == "Host" || name == "Content-Length" || name == "User-Agent") continue;
        out += name + ": " + value + "\n";
    }
    return out;
}

}  // namespace Tavro::ServicesTest
