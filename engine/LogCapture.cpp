/*
 * Keeps log lines in memory by standing in as the base log sink from construction to destruction.
 * Add receives a line, stamps it with the frame and time last passed to SetClock, stores it and
 * prints it when echo is on. Readers and writers share one mutex, and Entries returns a copy so
 * callers can walk it without the lock.
 */
#include "engine/LogCapture.h"

#include <cstdio>

namespace engine {

LogCapture::LogCapture() {
    _previous = base::SetLogSink([this](base::LogLevel level, std::string_view text) { Add(level, text); });
}

// Nested captures must end in reverse order, since each puts back the sink it found.
LogCapture::~LogCapture() { base::SetLogSink(std::move(_previous)); }

void LogCapture::Echo(bool on) {
    std::lock_guard lock(_mutex);
    _echo = on;
}

bool LogCapture::Echo() const {
    std::lock_guard lock(_mutex);
    return _echo;
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::size_t LogCapture::Count() const {
    std::lock_guard lock(_mutex);
    return _entries.size();
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (auto& e : _entries)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(base::LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (auto& e : _entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::SetClock(int frame, float gameTime) {
    std::lock_guard lock(_mutex);
    _frame = frame;
    _gameTime = gameTime;
}

void LogCapture::Add(base::LogLevel level, std::string_view text) {
    std::lock_guard lock(_mutex);
    _entries.push_back({level, std::string(text), _frame, _gameTime});
    if (_echo) {
        // The precision argument bounds the print, because a string_view need not end in a zero.
        std::fprintf(stderr, "[frame %d t=%.2f] %s: %.*s\n", _frame, static_cast<double>(_gameTime), base::LogLevelName(level),
                     static_cast<int>(text.size()), text.data());
        std::fflush(stderr);
    }
}

}  // namespace engine
