#pragma once
// Shared pieces of the client core's tests: a temporary data folder, a logger
// that records lines, a clock for the login's waits and a main-thread queue
// that the test drains frame by frame.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "base/MainThreadQueue.h"
#include "base/Scheduler.h"
#include "base/Task.h"
#include "base/testing/TempFolder.h"
#include "sdk/core/Delays.h"
#include "sdk/core/Logger.h"
#include "sdk/testing/Jwt.h"

namespace Tavro::Api::Core::Testing {

using TempDir = base::fixtures::TempFolder;

struct LogLine {
    std::string level;  // "Info", "Warning", "Error"
    std::string text;
};

class RecordingLogger : public TavroApiClient::ILogger {
public:
    void Log(const std::string& m) override { lines.push_back({"Info", m}); }
    void LogWarning(const std::string& m) override { lines.push_back({"Warning", m}); }
    void LogError(const std::string& m) override { lines.push_back({"Error", m}); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& l : lines) out.push_back(l.level + ": " + l.text);
        return out;
    }
    std::vector<LogLine> lines;
};

// Captures the process log (the engine log stand-in) for a test's life.
class LogCapture {
public:
    LogCapture() {
        _previous = base::SetLogSink([this](base::LogLevel level, std::string_view text) {
            std::lock_guard lock(_mutex);
            const char* name = level == base::LogLevel::Info ? "Info" : level == base::LogLevel::Warning ? "Warning" : "Error";
            _lines.push_back({name, std::string(text)});
        });
    }
    ~LogCapture() { base::SetLogSink(_previous); }
    std::vector<LogLine> Lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    bool Contains(const std::string& text) const {
        for (auto& l : Lines()) {
            if (l.text == text) return true;
        }
        return false;
    }
    bool AnyContains(const std::string& fragment) const {
        for (auto& l : Lines()) {
            if (l.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

private:
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
    base::LogSink _previous;
};

// The login's waits, recorded and released by the test; a core context takes
// them through its parts.
class FakeDelays {
public:
    AuthClient::Delays::Provider Provider() {
        return [this](std::chrono::milliseconds d) {
            waits.push_back(d.count());
            if (autoComplete) return base::CompletedTask();
            base::TaskCompletionSource<void> tcs;
            pending.push_back(tcs);
            return tcs.Task();
        };
    }
    void ReleaseOne() {
        auto tcs = pending.front();
        pending.pop_front();
        tcs.TrySetResult();
    }
    bool autoComplete = true;
    std::vector<long long> waits;
    std::deque<base::TaskCompletionSource<void>> pending;
};

// Frames without an engine: the test's thread gets a main-thread queue as its scheduler.
class MainThread {
public:
    MainThread() : _scope(&queue) {}
    void Frame() { queue.Drain(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    base::MainThreadQueue queue;

private:
    base::SchedulerScope _scope;
};

using Tavro::Testing::Base64Url;
using Tavro::Testing::MakeJwt;

inline long long UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}
inline std::string ValidJwt(const std::string& subject = "u1") {
    return MakeJwt(R"({"sub":")" + subject + R"(","exp":)" + std::to_string(UnixNow() + 3600) + "}");
}
inline std::string ExpiredJwt(const std::string& subject = "u1") {
    return MakeJwt(R"({"sub":")" + subject + R"(","exp":)" + std::to_string(UnixNow() - 3600) + "}");
}

}  // namespace Tavro::Api::Core::Testing
