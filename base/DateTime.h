#pragma once
// Calendar date and time in 100-nanosecond ticks since 0001-01-01, with the kind
// the value was made with (universal, local or unspecified) and, for
// DateTimeOffset, its offset from UTC. The kind decides the zone designator
// when the value becomes text: "Z", the local offset, or nothing.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

    DateTime() = default;  // 0001-01-01T00:00:00, unspecified
    // Values run from 0001-01-01 to 9999-12-31T23:59:59.9999999; the constructors, the
    // additions and FromUnixSeconds throw ArgumentOutOfRangeException past either end.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime UtcNow();
    static DateTime Now();
    // Seconds since 1970-01-01T00:00:00Z.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    std::int64_t ToUnixSeconds() const;  // of the instant (a local value is converted first)

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / (3600 * kTicksPerSecond) % 24); }
    int Minute() const { return static_cast<int>(_ticks / (60 * kTicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(_ticks / kTicksPerSecond % 60); }
    DateTime Date() const { return DateTime(_ticks - _ticks % kTicksPerDay, _kind); }
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddSeconds(double seconds) const;
    // A conversion past either end of the range stops at that end.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    // Offset of this value from UTC in minutes when it is local (the machine's zone), else 0.
    int LocalOffsetMinutes() const;

    // Standard formats "o"/"O" (round trip), "s" (sortable), "u"; otherwise a custom
    // pattern (yyyy MM dd HH mm ss f..fffffff F..FFFFFFF K zzz 'literal' ...). Invariant always.
    std::string ToString(std::string_view format = "o") const;

    // ISO 8601: date, or date "T" time with optional fraction and "Z" or an offset.
    // "Z" gives a UTC value, an offset gives the local time of that instant, none gives unspecified.
    // None for an offset beyond 14 hours or an instant outside years 1 to 9999 in UTC.
    static std::optional<DateTime> TryParseIso8601(std::string_view text);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

class DateTimeOffset {
public:
    DateTimeOffset() = default;
    // `clock` is the local clock reading at the offset. ArgumentOutOfRangeException for an
    // offset beyond 14 hours or an instant outside years 1 to 9999 in UTC, so that a value,
    // once made, always has its UTC reading.
    DateTimeOffset(DateTime clock, int offsetMinutes);
    const DateTime& ClockDateTime() const { return _clock; }
    int OffsetMinutes() const { return _offsetMinutes; }
    DateTime UtcDateTime() const;
    std::string ToString(std::string_view format = "o") const;
    // As DateTime's; no zone takes the machine's offset at that reading. None where the
    // constructor would throw.
    static std::optional<DateTimeOffset> TryParseIso8601(std::string_view text);

    friend bool operator==(const DateTimeOffset& a, const DateTimeOffset& b) {
        return a.UtcDateTime() == b.UtcDateTime();
    }

private:
    DateTime _clock;
    int _offsetMinutes = 0;
};

}  // namespace base
