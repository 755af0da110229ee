#pragma once
// Process-wide log. Lines go to one sink at a time: standard error by default,
// the engine's capture while an engine runs, so tests can read what was logged.
#include <functional>
#include <string>
#include <string_view>

namespace base {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

// Installs a sink and returns the one it replaces; an empty sink means standard error.
LogSink SetLogSink(LogSink sink);

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::Error, message); }

const char* LogLevelName(LogLevel level);

}  // namespace base
