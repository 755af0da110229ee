#pragma once
// Captures the process log while an engine lives, so tests and the runner
// can read what was logged with the frame and game time it happened at.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/Log.h"

namespace engine {

struct LogEntry {
    base::LogLevel level = base::LogLevel::Info;
    std::string text;
    int frame = 0;
    float gameTime = 0.0f;
};

class LogCapture {
public:
    // Installs itself as the base log sink; the destructor puts the previous one back.
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Also write each line to standard error ("[frame 12 t=0.20] Warning: text").
    void Echo(bool on);
    bool Echo() const;
    // A copy of the lines so far (lines may come from any thread).
    std::vector<LogEntry> Entries() const;
    std::size_t Count() const;
    void Clear();
    // True when some captured line contains `text` (and has `level`, if given).
    bool Contains(std::string_view text) const;
    bool Contains(base::LogLevel level, std::string_view text) const;
    // The frame/time stamp source; set by the engine.
    void SetClock(int frame, float gameTime);

private:
    void Add(base::LogLevel level, std::string_view text);

    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
    bool _echo = false;
    int _frame = 0;
    float _gameTime = 0.0f;
    base::LogSink _previous;
};

}  // namespace engine
