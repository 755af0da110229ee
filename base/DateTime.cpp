/*
 * Turns calendar fields, the system clock and ISO 8601 text into a 64-bit tick count, and that
 * count back into fields and text. The count is a clock reading: the kind in DateTime, or the
 * minutes in DateTimeOffset, says how it relates to UTC, and the instant is the reading minus its
 * offset. On the way in, ParseIso and the calendar constructor validate the fields before
 * DaysFromCivil; on the way out, FormatTicks and the year, month and day getters go through
 * CivilFromDays. Local conversions take the machine's zone from LocalOffsetAtUnix. The arithmetic
 * relies on ticks lying between 0 and kMaxTicks, which the constructors enforce.
 */
#include "base/DateTime.h"

#include <cstdio>
#include <ctime>

#include "base/Errors.h"

namespace base {

namespace {
// Ticks from 0001-01-01 to 1970-01-01: 719162 days of 864,000,000,000 ticks each.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
// 9999-12-31T23:59:59.9999999, the last instant a value can hold.
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999LL;
// Offsets reach from -14:00 to +14:00, as every zone does.
constexpr int kMaxOffsetMinutes = 14 * 60;

bool InRange(std::int64_t ticks) { return ticks >= 0 && ticks <= kMaxTicks; }
std::int64_t Clamp(std::int64_t ticks) { return ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks); }
// Positive is east of UTC, so UTC = reading - OffsetTicks and reading = UTC + OffsetTicks. An
// offset of 60 gives 36,000,000,000, which is past 32 bits.
std::int64_t OffsetTicks(int offsetMinutes) { return offsetMinutes * 60LL * DateTime::kTicksPerSecond; }

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
// The month must already be 1 to 12, since it indexes the table unchecked; callers test it first.
int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return kDays[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0);
}

// Days since 0001-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    static const int cumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    std::int64_t yy = y - 1;
    // The three quotients count the leap days of the completed years; this year's own counts from
    // March on. For 1970-01-01, yy is 1969: 718685 + 492 - 19 + 4 = 719162.
    return yy * 365 + yy / 4 - yy / 100 + yy / 400 + cumulative[m - 1] + (IsLeapYear(y) && m > 2 ? 1 : 0) + d - 1;
}

// Inverse of DaysFromCivil. Years are counted from 1 March, which puts the leap day last, so month
// lengths follow one formula. Day 719162 gives z 719468, era 4, doe 135080, yoe 369, doy 306 and
// mp 10, which is 1 January 1970.
void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
    // Shift to the 0000-03-01 era algorithm (H. Hinnant), days counted from 1970.
    std::int64_t z = days - 719162 + 719468;
    // An era is 400 years, or 146097 days, after which the calendar repeats.
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, so that the last day of a leap year does not
    // spill into the next; the result is 0 to 399.
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t yr = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Month counted from March as 0; (153 * mp + 2) / 5 is the number of days before it.
    std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    y = static_cast<int>(yr + (m <= 2 ? 1 : 0));
}

int LocalOffsetAtUnix(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_gmtoff is in seconds east of UTC, daylight saving included; odd seconds are cut to whole
    // minutes.
    return static_cast<int>(local.tm_gmtoff / 60);
}

std::string TwoDigits(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// Widths 1 and 2 leave the minutes out: -210 gives "-3", "-03" and, at width 3, "-03:30". The sign
// is taken off first so that quotient and remainder are both positive.
std::string OffsetText(int minutes, int width) {
    char sign = minutes < 0 ? '-' : '+';
    int a = minutes < 0 ? -minutes : minutes;
    if (width == 1) return std::string(1, sign) + std::to_string(a / 60);
    if (width == 2) return std::string(1, sign) + TwoDigits(a / 60);
    return std::string(1, sign) + TwoDigits(a / 60) + ":" + TwoDigits(a % 60);
}

// kZone: 0 none, 1 "Z", 2 offset.
std::string FormatTicks(std::int64_t ticks, std::string_view format, int zone, int offsetMinutes) {
    if (format.empty()) format = "G";
    // Each standard name is replaced by a custom pattern and runs through the same loop below. Any
    // other text, even a single letter, is taken as a custom pattern.
    if (format == "o" || format == "O") format = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    else if (format == "s") format = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    else if (format == "u") format = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    else if (format == "G") format = "MM/dd/yyyy HH:mm:ss";
    int y, mo, d;
    CivilFromDays(ticks / DateTime::kTicksPerDay, y, mo, d);
    std::int64_t dayTicks = ticks % DateTime::kTicksPerDay;
    int h = static_cast<int>(dayTicks / (3600 * DateTime::kTicksPerSecond));
    int mi = static_cast<int>(dayTicks / (60 * DateTime::kTicksPerSecond) % 60);
    int s = static_cast<int>(dayTicks / DateTime::kTicksPerSecond % 60);
    // 0 to 9,999,999, exactly seven decimal digits.
    int fraction = static_cast<int>(ticks % DateTime::kTicksPerSecond);
    std::string out;
    // The step is left to the body: most cases fall to the advance by n at the end, while quotes
    // and backslashes move i themselves and continue.
    for (std::size_t i = 0; i < format.size();) {
        char c = format[i];
        std::size_t n = 1;
        while (i + n < format.size() && format[i + n] == c) ++n;
        switch (c) {
            case 'y': {
                char b[16];
                // One or two letters give the year within its century: 2005 is "5" or "05". Longer
                // runs pad the full year with zeros to the run's length.
                if (n <= 2) std::snprintf(b, sizeof b, n == 1 ? "%d" : "%02d", y % 100);
                else std::snprintf(b, sizeof b, "%0*d", static_cast<int>(n), y);
                out += b;
                break;
            }
            case 'M': out += n == 1 ? std::to_string(mo) : TwoDigits(mo); break;
            case 'd': out += n == 1 ? std::to_string(d) : TwoDigits(d); break;
            case 'H': out += n == 1 ? std::to_string(h) : TwoDigits(h); break;
            case 'h': {
                // Midnight and noon both read 12; 13 reads 1.
                int h12 = h % 12 == 0 ? 12 : h % 12;
                out += n == 1 ? std::to_string(h12) : TwoDigits(h12);
                break;
            }
            case 'm': out += n == 1 ? std::to_string(mi) : TwoDigits(mi); break;
            case 's': out += n == 1 ? std::to_string(s) : TwoDigits(s); break;
            case 't': out += n == 1 ? (h < 12 ? "A" : "P") : (h < 12 ? "AM" : "PM"); break;
            case 'f':
            case 'F': {
                if (n > 7) throw FormatException("Input string was not in a correct format.");
                char b[16];
                // Leading zeros must be kept before cutting to n digits: 50,000 ticks is
                // "0050000", so "fff" gives "005". The cut truncates, so a fraction never rounds
                // up into the next second.
                std::snprintf(b, sizeof b, "%07d", fraction);
                std::string digits(b, n);
                if (c == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With no digits left, the point already written goes too: "ss.FFF" on a whole
                    // second ends after the seconds.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 'K':
                for (std::size_t k = 0; k < n; ++k) {
                    if (zone == 1) out += 'Z';
                    else if (zone == 2) out += OffsetText(offsetMinutes, 3);
                }
                break;
            // Unlike K, this writes an offset whatever the zone, so a UTC value gives "+00:00" for
            // "zzz".
            case 'z': out += OffsetText(offsetMinutes, n >= 3 ? 3 : static_cast<int>(n)); break;
            case '\'':
            case '"': {
                // Only the same quote character closes the literal, so the other kind may stand
                // inside it. An unclosed quote is a format error.
                std::size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) throw FormatException("Input string was not in a correct format.");
                out += format.substr(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            case '\\':
                // The next character is copied as it stands; a backslash at the very end writes
                // nothing.
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            default: out.append(n, c); break;
        }
        i += n;
    }
    return out;
}

// Parses "yyyy-MM-dd[Thh:mm[:ss[.f+]]][Z|+hh:mm|-hh:mm]"; zone: 0 none, 1 Z, 2 offset.
bool ParseIso(std::string_view t, std::int64_t& ticks, int& zone, int& offset) {
    // Reads exactly len digits, checking the length before indexing; a sign or a space fails.
    auto num = [&](std::size_t pos, std::size_t len, int& v) {
        if (pos + len > t.size()) return false;
        v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            v = v * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The order matters: the size test must come before t[4] and t[7] are read.
    if (!num(0, 4, y) || t.size() < 10 || t[4] != '-' || !num(5, 2, mo) || t[7] != '-' || !num(8, 2, d)) return false;
    if (mo < 1 || mo > 12 || d < 1 || y < 1) return false;
    // A day the month does not have (February 30th) is no date, not the next month's first.
    if (d > DaysInMonth(y, mo)) return false;
    std::size_t p = 10;
    std::int64_t fraction = 0;
    zone = 0;
    offset = 0;
    if (p < t.size() && (t[p] == 'T' || t[p] == ' ')) {
        if (!num(p + 1, 2, h) || t.size() < p + 6 || t[p + 3] != ':' || !num(p + 4, 2, mi)) return false;
        p += 6;
        if (p < t.size() && t[p] == ':') {
            if (!num(p + 1, 2, s)) return false;
            p += 3;
            if (p < t.size() && (t[p] == '.' || t[p] == ',')) {
                ++p;
                int digits = 0;
                // Ticks in a tenth of a second, the weight of the first digit: ".25" adds
                // 2,000,000 and 500,000. Digits past the seventh are scanned but dropped, so
                // 23:59:59.99999999 stays within its day.
                std::int64_t scale = 1000000;
                while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
                    if (digits < 7) {
                        fraction += (t[p] - '0') * scale;
                        scale /= 10;
                    }
                    ++digits;
                    ++p;
                }
                // A point or comma with no digit after it is refused.
                if (digits == 0) return false;
            }
        }
        // Neither 24:00 nor a leap second 60 is accepted.
        if (h > 23 || mi > 59 || s > 59) return false;
        if (p < t.size() && (t[p] == 'Z' || t[p] == 'z')) {
            zone = 1;
            ++p;
        } else if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
            int oh = 0, om = 0;
            if (!num(p + 1, 2, oh)) return false;
            std::size_t q = p + 3;
            // The colon is optional, the minutes are not: "+0530" passes, "+05" fails.
            if (q < t.size() && t[q] == ':') ++q;
            if (!num(q, 2, om)) return false;
            if (om > 59 || oh * 60 + om > kMaxOffsetMinutes) return false;
            // t[p] is still the sign here, since p moves on only afterwards. "-03:30" gives -210.
            offset = (oh * 60 + om) * (t[p] == '-' ? -1 : 1);
            zone = 2;
            p = q + 2;
        }
    }
    // The whole text must be used up, so even a trailing space fails.
    if (p != t.size()) return false;
    // This is the reading as written, with the offset not yet applied; the callers subtract it and
    // check the range of the instant.
    ticks = DaysFromCivil(y, mo, d) * DateTime::kTicksPerDay +
            ((h * 60 + mi) * 60 + s) * DateTime::kTicksPerSecond + fraction;
    return true;
}
}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    if (!InRange(ticks))
        throw ArgumentOutOfRangeException("ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : _kind(kind) {
    // The month is tested before DaysInMonth indexes by it. With every field in range, the ticks
    // need no check of their own.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRangeException("year", "Year, Month, and Day parameters describe an un-representable DateTime.");
    _ticks = DaysFromCivil(year, month, day) * kTicksPerDay + ((hour * 60LL + minute) * 60 + second) * kTicksPerSecond;
}

DateTime DateTime::UtcNow() {
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch());
    // A tick is 100 nanoseconds.
    return DateTime(kUnixEpochTicks + ns.count() / 100, DateTimeKind::Utc);
}

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    constexpr std::int64_t kMin = -kUnixEpochTicks / kTicksPerSecond, kMax = (kMaxTicks - kUnixEpochTicks) / kTicksPerSecond;
    // Tested before multiplying, so that the product cannot overflow 64 bits.
    if (seconds < kMin || seconds > kMax)
        throw ArgumentOutOfRangeException("seconds", "Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTime(kUnixEpochTicks + seconds * kTicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left on each side instead of adding first, as the sum itself could
    // overflow.
    if (ticks > kMaxTicks - _ticks || ticks < -_ticks)
        throw ArgumentOutOfRangeException("value", "The added or subtracted value results in an un-representable DateTime.");
    return DateTime(_ticks + ticks, _kind);
}

std::int64_t DateTime::ToUnixSeconds() const {
    // An unspecified value counts as UTC here, because its offset is 0.
    return (ToUniversalTime()._ticks - kUnixEpochTicks) / kTicksPerSecond;
}

// The date is worked out from the ticks on each call, and the kind plays no part: the year is that
// of the value's own reading.
int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(_ticks / kTicksPerDay, y, m, d);
    return d;
}

DateTime DateTime::AddSeconds(double seconds) const {
    // NaN fails both comparisons below, and the negation around them turns that into a throw. The
    // cast then drops any part of a tick, and AddTicks makes the exact range check.
    const double ticks = seconds * static_cast<double>(kTicksPerSecond);
    // Checked as a double first: a cast of a value past 64 bits is no number at all.
    if (!(ticks > -static_cast<double>(kMaxTicks) - 1.0 && ticks < static_cast<double>(kMaxTicks) + 1.0))
        throw ArgumentOutOfRangeException("value", "The added or subtracted value results in an un-representable DateTime.");
    return AddTicks(static_cast<std::int64_t>(ticks));
}

int DateTime::LocalOffsetMinutes() const {
    if (_kind != DateTimeKind::Local) return 0;
    // The offset in force at this local reading (first guess from the reading taken as UTC).
    std::int64_t guess = (_ticks - kUnixEpochTicks) / kTicksPerSecond;
    // The first answer can be from the wrong side of a clock change, so the second asks at the
    // corrected instant. In New York on the day clocks go forward, a reading of 04:00 taken as UTC
    // gives -300; five hours later, at 09:00 UTC, the answer is -240.
    int offset = LocalOffsetAtUnix(guess);
    return LocalOffsetAtUnix(guess - offset * 60LL);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    // Past either end of the range the value stays at that end, so a conversion never throws.
    return DateTime(Clamp(_ticks - OffsetTicks(LocalOffsetMinutes())), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    // The ticks are taken as UTC, for unspecified values too, so one lookup at that instant is
    // enough.
    int offset = LocalOffsetAtUnix((_ticks - kUnixEpochTicks) / kTicksPerSecond);
    return DateTime(Clamp(_ticks + OffsetTicks(offset)), DateTimeKind::Local);
}

std::string DateTime::ToString(std::string_view format) const {
    int zone = _kind == DateTimeKind::Utc ? 1 : (_kind == DateTimeKind::Local ? 2 : 0);
    return FormatTicks(_ticks, format, zone, LocalOffsetMinutes());
}

std::optional<DateTime> DateTime::TryParseIso8601(std::string_view text) {
    std::int64_t ticks;
    int zone, offset;
    if (!ParseIso(text, ticks, zone, offset)) return std::nullopt;
    if (zone == 0) return DateTime(ticks, DateTimeKind::Unspecified);
    if (zone == 1) return DateTime(ticks, DateTimeKind::Utc);
    // The instant must lie in years 1 to 9999 in UTC; its local reading is then kept in range.
    const std::int64_t utc = ticks - OffsetTicks(offset);
    if (!InRange(utc)) return std::nullopt;
    // The written offset only fixes the instant and is not kept: 12:00+02:00 becomes 10:00 UTC,
    // then the machine's reading of it.
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

// Only the ticks of the clock are taken; its kind is dropped, so the offset alone ties the reading
// to UTC.
DateTimeOffset::DateTimeOffset(DateTime clock, int offsetMinutes) : _clock(clock.Ticks()), _offsetMinutes(offsetMinutes) {
    if (offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes)
        throw ArgumentOutOfRangeException("offset", "Offset must be within plus or minus 14 hours.");
    if (!InRange(clock.Ticks() - OffsetTicks(offsetMinutes)))
        throw ArgumentOutOfRangeException(
            "offset", "The UTC time represented when the offset is applied must be between year 0 and 10,000.");
}

DateTime DateTimeOffset::UtcDateTime() const {
    // Cannot leave the range, since the constructor has checked this same difference.
    return DateTime(_clock.Ticks() - OffsetTicks(_offsetMinutes), DateTimeKind::Utc);
}

std::string DateTimeOffset::ToString(std::string_view format) const {
    // Zone 2 makes K write the offset even when it is zero: "+00:00", not "Z".
    return FormatTicks(_clock.Ticks(), format, 2, _offsetMinutes);
}

std::optional<DateTimeOffset> DateTimeOffset::TryParseIso8601(std::string_view text) {
    std::int64_t ticks;
    int zone, offset;
    if (!ParseIso(text, ticks, zone, offset)) return std::nullopt;
    // The local kind is needed for the lookup, as other kinds answer 0. After "Z", ParseIso has
    // left the offset at 0.
    if (zone == 0) offset = DateTime(ticks, DateTimeKind::Local).LocalOffsetMinutes();
    // The clock reading is in range by parsing; the instant must be as well.
    if (!InRange(ticks - OffsetTicks(offset))) return std::nullopt;
    return DateTimeOffset(DateTime(ticks), offset);
}

}  // namespace base
