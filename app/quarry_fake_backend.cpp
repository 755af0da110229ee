// quarry-fake-backend: a stand-in for the game's backend on 127.0.0.1, for
// running the game against something that answers.
//
//   quarry-fake-backend --port P
//
// Answers registration, token refresh, profile, progress and purchase
// verification with fixed bodies (tokens are well-formed and valid for 30
// days), 404 for anything else. Prints every request to standard output: its
// request line, the "X-GAME-ID" header, "Authorization" with the token masked
// as "Bearer ***", and the body, then a blank line. Runs until interrupted.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "base/Format.h"
#include "sdk/testing/BackendAnswers.h"
#include "sdk/testing/LoopbackServer.h"

namespace {

using Tavro::Testing::CapturedRequest;
using Tavro::Testing::LoopbackServer;

std::atomic<bool> gStop{false};
void OnSignal(int) { gStop = true; }

[[noreturn]] void Usage(int code) {
    std::fprintf(code == 0 ? stdout : stderr, "usage: quarry-fake-backend --port P   (listens on 127.0.0.1:P)\n");
    std::exit(code);
}

std::mutex gOut;

}  // namespace

int main(int argc, char** argv) {
    int port = -1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--help" || a == "-h") Usage(0);
        if (a == "--port" && i + 1 < argc) {
            if (!base::TryParseInt(argv[++i], port) || port < 0 || port > 65535) {
                std::fprintf(stderr, "quarry-fake-backend: --port needs a number from 0 to 65535, not '%s'\n", argv[i]);
                return 2;
            }
            continue;
        }
        std::fprintf(stderr, "quarry-fake-backend: unknown argument '%s'\n", argv[i]);
        Usage(2);
    }
    if (port < 0) Usage(2);

    std::unique_ptr<LoopbackServer> server;
    try {
        server = LoopbackServer::StartHttp(port);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quarry-fake-backend: cannot listen on 127.0.0.1:%d: %s\n", port, e.what());
        return 1;
    }
    server->SetHandler([](const CapturedRequest& r) {
        {
            std::lock_guard lock(gOut);
            std::cout << Tavro::Testing::DescribeRequest(r) << std::flush;
        }
        return Tavro::Testing::AnswerAsBackend(r);
    });
    {
        std::lock_guard lock(gOut);
        std::cout << "quarry-fake-backend listening on " << server->BaseUrl() << std::endl;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server->Stop();
    return 0;
}
