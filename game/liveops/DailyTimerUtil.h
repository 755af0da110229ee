#pragma once
// Waits that survive a restart, kept as one absolute end moment: Unix seconds
// as decimal text in the preference store, under a key the caller picks. A
// missing or unreadable entry means there is no wait: the timer has ended.
#include <cstdint>
#include <string>

class DailyTimerUtil {
public:
    DailyTimerUtil() = delete;

    // End = now + 60 x minutes (a negative count is 0), stored and written to disk at once.
    static std::int64_t SaveTargetAfterMinutes(const std::string& key, std::int64_t minutes);
    static std::int64_t LoadTargetEpoch(const std::string& key, std::int64_t defaultValue);
    static bool IsReady(const std::string& key);
    // What is left until `targetEpochSeconds`: "1g 01s 01d" from a day on,
    // "01:01:01" from an hour, "01:01" below, "00:00" (completed) when reached.
    static std::string GetRemainingHhMm(std::int64_t targetEpochSeconds, bool& completed);
    static std::string GetRemainingHhMm(std::int64_t targetEpochSeconds);
};
