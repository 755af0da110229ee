#pragma once
// Fixed answers of a stand-in backend for whole-game runs and tests on
// 127.0.0.1: registration, token refresh, profile read and write, progress and
// purchase verification; 404 for anything else. Tokens are well-formed JWTs
// valid for 30 days from now. And the one-request printout of
// quarry-fake-backend, which never shows a token.
#include <string>

#include "sdk/testing/LoopbackServer.h"

namespace Tavro::Testing {

ScriptedResponse AnswerAsBackend(const CapturedRequest& request);

// "POST /v1/users HTTP/1.1\nX-GAME-ID: g\n[Authorization: Bearer ***\n][body\n]\n"
std::string DescribeRequest(const CapturedRequest& request);

}  // namespace Tavro::Testing
