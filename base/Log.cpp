#include "base/Log.h"

#include <cstdio>
#include <mutex>

namespace base {
namespace {
std::recursive_mutex& SinkMutex() {
    static std::recursive_mutex m;
    return m;
}
LogSink& Sink() {
    static LogSink sink;
    return sink;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

LogSink SetLogSink(LogSink sink) {
    std::lock_guard lock(SinkMutex());
    LogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void Log(LogLevel level, std::string_view message) {
    // The sink is called under the lock so that lines from worker threads never
    // interleave and a sink being replaced is never called half-destroyed.
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

}  // namespace base
