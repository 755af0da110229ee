/*
 * Formats and parses numbers without the locale, and fills composite format texts. ShortestDigits
 * or IntegerDigits turns a value into Digits, FormatDigits picks the default, standard or custom
 * form, and that form rounds and lays out the text. FormatList splits a format text into items and
 * passes each specifier to FormatArg::ToString, which enters the same path according to the type
 * held. Rounding works on decimal digits, not on the binary value, so 2.675 under "F2" gives
 * "2.68". Hexadecimal text bypasses Digits.
 */
#include "base/Format.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "base/Errors.h"

namespace base {
namespace {

// Bounds of one format item: an alignment pads to at most kMaxAlignment characters, a
// standard specifier ("D2", "F1", "N0", "X8") asks for at most kMaxPrecision digits. Larger
// ones are refused as malformed, so a format text from outside cannot ask for gigabytes.
constexpr int kMaxAlignment = 1000;
constexpr int kMaxPrecision = 99;

// The digits after a standard specifier's letter: -1 when there are none; FormatException
// past kMaxPrecision.
int Precision(std::string_view digits) {
    if (digits.empty()) return -1;
    int precision = 0;
    // The length test goes with kMaxPrecision = 99 and has to change with it; it also refuses
    // "D007". The digit test refuses signs, which TryParseInt would accept.
    if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string_view::npos ||
        !TryParseInt(digits, precision) || precision > kMaxPrecision)
        throw FormatException("Format specifier was invalid.");
    return precision;
}

// A finite number as decimal digits: value = 0.d1d2d3... x 10^exponent.
struct Digits {
    // Also set for -0.0 and for values that later round to zero, so the forms test IsZero before
    // they print a minus.
    bool negative = false;
    std::string digits;  // no leading zeros; empty means zero
    // Trailing zeros are stripped, so the exponent alone carries the size: 1200 is "12" with
    // exponent 4, 0.05 is "5" with exponent -1.
    int exponent = 0;
};

template <typename T>
Digits ShortestDigits(T value) {
    Digits d;
    d.negative = std::signbit(value);
    if (value == 0) return d;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    auto e = s.find('e');
    std::string_view mant = s.substr(0, e);
    // atoi takes the '+' of an exponent such as "+01", which from_chars would refuse.
    int exp10 = std::atoi(std::string(s.substr(e + 1)).c_str());
    for (char c : mant)
        if (c != '.') d.digits.push_back(c);
    // Scientific form has one digit before the point, Digits has none, hence the + 1: 12.5 is
    // "1.25e+01" and becomes "125" with exponent 2.
    d.exponent = exp10 + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

Digits IntegerDigits(std::int64_t value) {
    Digits d;
    d.negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest int64 defined; its magnitude does not fit
    // the signed type.
    std::uint64_t mag = d.negative ? (~static_cast<std::uint64_t>(value) + 1) : static_cast<std::uint64_t>(value);
    if (mag == 0) return d;
    d.digits = std::to_string(mag);
    // Take the exponent before the zeros are stripped, while the length still equals the number of
    // integer digits.
    d.exponent = static_cast<int>(d.digits.size());
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// Rounds to `decimals` places after the point, half away from zero.
void RoundDigits(Digits& d, int decimals) {
    // For 9.96 to one place, "996" with exponent 1 gives keep = 2. The '6' rounds up, both nines
    // turn to '0', a '1' goes in front and the exponent becomes 2, which makes 10.
    int keep = d.exponent + decimals;  // digits to keep
    if (static_cast<int>(d.digits.size()) <= keep) return;
    // The first digit lies at least one place beyond the rounding position, so the value is under
    // a tenth of the last kept unit and becomes zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // keep may be 0, and then the first digit decides: 0.6 to no places drops its only digit and
    // the carry below makes it 1.
    bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.exponent += 1;
        } else {
            d.digits[static_cast<std::size_t>(i)] += 1;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Pads with zeros where the exponent reaches past the stored digits: "12" with exponent 4 gives
// "1200".
std::string IntegerPart(const Digits& d) {
    std::string out;
    for (int i = 0; i < d.exponent; ++i)
        out.push_back(i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0');
    return out;  // may be empty for |value| < 1
}

// Cuts without rounding, so callers round first or ask for enough places. A negative index is a
// zero between the point and the first digit: 0.05 to two places gives "05".
std::string FractionPart(const Digits& d, int places) {
    std::string out;
    for (int i = 0; i < places; ++i) {
        int idx = d.exponent + i;
        out.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(idx)] : '0');
    }
    return out;
}

// Expects digits without a sign, since a minus would be counted as a digit: "-123" would become
// "-,123".
std::string Group(const std::string& integer) {
    std::string out;
    int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(integer[static_cast<std::size_t>(i)]);
    }
    return out;
}

bool IsZero(const Digits& d) { return d.digits.empty(); }

// Takes its own copy of the digits because rounding changes them. A precision of -1 means that
// none was given.
std::string Standard(Digits d, char kind, int precision, bool isInteger) {
    std::string body;
    switch (kind) {
        case 'D': {
            std::string integer = IntegerPart(d);
            if (integer.empty()) integer = "0";
            // The minus is added afterwards and does not count towards the width: -5 under "D3" is
            // "-005".
            if (precision > static_cast<int>(integer.size()))
                integer.insert(0, static_cast<std::size_t>(precision) - integer.size(), '0');
            body = integer;
            break;
        }
        case 'F':
        case 'N': {
            // Without a precision the argument's type decides: the integer 5 under "N" is "5", the
            // double 5.0 is "5.00".
            if (precision < 0) precision = isInteger ? 0 : 2;
            RoundDigits(d, precision);
            std::string integer = IntegerPart(d);
            if (integer.empty()) integer = "0";
            if (kind == 'N') integer = Group(integer);
            body = integer;
            if (precision > 0) body += "." + FractionPart(d, precision);
            break;
        }
        default: throw FormatException("Format specifier was invalid.");
    }
    // Tested after rounding, so -0.04 under "F1" prints "0.0" without a minus.
    return (d.negative && !IsZero(d) ? "-" : "") + body;
}

std::string Custom(Digits d, std::string_view pattern) {
    // Sections separated by ';' are not used by the game; the first one applies.
    auto semi = pattern.find(';');
    if (semi != std::string_view::npos) pattern = pattern.substr(0, semi);
    std::size_t first = pattern.find_first_of("0#");
    // With no placeholder the pattern is plain text and comes out without the number.
    if (first == std::string_view::npos) return std::string(pattern);
    std::size_t last = pattern.find_last_of("0#");
    std::string_view prefix = pattern.substr(0, first);
    std::string_view core = pattern.substr(first, last - first + 1);
    std::string_view suffix = pattern.substr(last + 1);
    // A '.' right after the last placeholder still belongs to the number ("0." is "0").
    auto dot = core.find('.');
    std::string_view intPat = dot == std::string_view::npos ? core : core.substr(0, dot);
    std::string_view fracPat = dot == std::string_view::npos ? std::string_view{} : core.substr(dot + 1);
    int minInt = 0;
    bool grouping = false;
    for (char c : intPat) {
        if (c == '0') ++minInt;
        // A comma anywhere among the integer placeholders turns on grouping by thousands; its
        // position does not matter.
        if (c == ',') grouping = true;
    }
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPat) {
        if (c == '0') {
            ++maxFrac;
            // The last '0' fixes the least number of places, and any '#' before it counts too.
            // "0.0#" asks for one to two places: 1.5 stays "1.5", 1.256 becomes "1.26".
            minFrac = maxFrac;
        } else if (c == '#') {
            ++maxFrac;
        }
    }
    // Round before taking the integer part, since a carry can lengthen it: 9.99 under "0.0" is
    // "10.0".
    RoundDigits(d, maxFrac);
    std::string integer = IntegerPart(d);
    if (static_cast<int>(integer.size()) < minInt)
        integer.insert(0, static_cast<std::size_t>(minInt) - integer.size(), '0');
    // Grouping follows the padding, so padded zeros are grouped as well: 5 under "0,000" is
    // "0,005".
    if (grouping) integer = Group(integer);
    std::string frac = FractionPart(d, maxFrac);
    while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();
    std::string out(prefix);
    // The minus goes ahead of the literal prefix: -1.5 under "[0.0]" is "-[1.5]".
    if (d.negative && !IsZero(d)) out.insert(0, "-");
    out += integer;
    if (!frac.empty()) out += "." + frac;
    out += suffix;
    return out;
}

std::string ExponentForm(const Digits& d) {
    // Very large or small values print as "1E+20" / "1E-05", the invariant round-trip form.
    std::string out = d.negative ? "-" : "";
    // Needs at least one digit; DefaultForm returns early for zero.
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) out += "." + d.digits.substr(1);
    int e = d.exponent - 1;
    out += e < 0 ? "E-" : "E+";
    std::string ev = std::to_string(std::abs(e));
    if (ev.size() < 2) ev.insert(0, "0");
    return out + ev;
}

std::string DefaultForm(const Digits& d) {
    if (IsZero(d)) return "0";
    int limit = 15;
    if (d.exponent > limit || d.exponent < -4) return ExponentForm(d);
    std::string integer = IntegerPart(d);
    if (integer.empty()) integer = "0";
    // Digits left after the point: 12.5 has 3 digits and exponent 2, so one. Zero or less means a
    // whole number, printed without a point.
    int fracLen = static_cast<int>(d.digits.size()) - d.exponent;
    std::string out = (d.negative ? "-" : "") + integer;
    if (fracLen > 0) out += "." + FractionPart(d, fracLen);
    return out;
}

std::string FormatDigits(const Digits& d, std::string_view fs, bool isInteger) {
    if (fs.empty() || fs == "G" || fs == "g" || fs == "R" || fs == "r") return DefaultForm(d);
    char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(fs[0])));
    // A letter followed by anything but digits is a custom pattern, so "F 0.0" prints 5 as "F
    // 5.0".
    bool standard = (kind == 'D' || kind == 'F' || kind == 'N') &&
                    fs.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
    if (standard) {
        int precision = Precision(fs.substr(1));
        // Decided by the argument's type, not its value: 3.0 under "D" throws as well.
        if (kind == 'D' && !isInteger) throw FormatException("Format specifier was invalid.");
        return Standard(d, kind, precision, isInteger);
    }
    return Custom(d, fs);
}

template <typename T>
std::string FloatText(T value, std::string_view fs) {
    // NaN and the infinities have no digits, so they ignore the format string and must not reach
    // ShortestDigits.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return FormatDigits(ShortestDigits(value), fs, false);
}

}  // namespace

std::string ToInvariant(double value) { return FloatText(value, {}); }
std::string ToInvariant(float value) { return FloatText(value, {}); }
std::string ToInvariant(std::int64_t value) { return std::to_string(value); }
std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string FormatNumber(double value, std::string_view formatString, bool isFloat) {
    // Narrowing back drops the tail a float gains as a double: 0.1f prints "0.1", not
    // "0.10000000149011612".
    if (isFloat) return FloatText(static_cast<float>(value), formatString);
    return FloatText(value, formatString);
}

std::string FormatInteger(std::int64_t value, std::string_view formatString) {
    if (!formatString.empty() && (formatString[0] == 'X' || formatString[0] == 'x')) {
        char buf[32];
        // Prints the 64-bit two's complement pattern, so -1 gives sixteen F digits. The
        // specifier's case sets the case of the digits.
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(value), 16);
        std::string s(buf, res.ptr);
        if (formatString[0] == 'X')
            for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        int width = Precision(formatString.substr(1));
        if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
        return s;
    }
    return FormatDigits(IntegerDigits(value), formatString, true);
}

std::string FormatArg::ToString(std::string_view fs) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<T, bool>) {
                return BoolText(v);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return FloatText(v, fs);
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                // Larger values do not fit the signed integer path; without a specifier they print
                // in full.
                if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    return fs.empty() ? std::to_string(v) : FloatText(static_cast<double>(v), fs);
                return FormatInteger(static_cast<std::int64_t>(v), fs);
            } else {
                return FormatInteger(v, fs);
            }
        },
        _value);
}

std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            throw FormatException();
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        // An item ends at the first '}', so a specifier cannot contain a brace.
        auto close = format.find('}', i);
        if (close == std::string_view::npos) throw FormatException();
        std::string_view item = format.substr(i + 1, close - i - 1);
        i = close;
        std::string_view spec;
        // Split at the colon before looking for a comma, or the comma in "{0:#,##0}" would be read
        // as an alignment.
        auto colon = item.find(':');
        if (colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int align = 0;
        auto comma = item.find(',');
        if (comma != std::string_view::npos) {
            std::string a(item.substr(comma + 1));
            if (!TryParseInt(a, align) || align < -kMaxAlignment || align > kMaxAlignment) throw FormatException();
            item = item.substr(0, comma);
        }
        int index = 0;
        // An empty index, as in "{}", or one with a blank, as in "{0 }", does not parse and
        // throws.
        if (!TryParseInt(item, index) || index < 0) throw FormatException();
        if (static_cast<std::size_t>(index) >= args.size())
            throw FormatException("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        std::string text = args[static_cast<std::size_t>(index)].ToString(spec);
        std::size_t width = static_cast<std::size_t>(std::abs(align));
        std::size_t len = Utf8Length(text);
        // Width counts characters, not bytes, and longer text is never cut. With 42, "{0,5}" puts
        // three blanks in front and "{0,-5}" puts them behind.
        if (len < width) {
            if (align > 0) text.insert(0, width - len, ' ');
            else text.append(width - len, ' ');
        }
        out += text;
    }
    return out;
}

namespace {
template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars refuses a leading '+', so it is skipped by hand.
    if (*b == '+') {
        ++b;
        if (b != e && *b == '-') return false;  // one sign only
    }
    T v{};
    auto res = std::from_chars(b, e, v);
    // Fails on trailing characters and on values outside T, such as "2147483648" for int. The
    // output is assigned only after this, so a failed parse leaves the caller's value alone.
    if (res.ec != std::errc() || res.ptr != e) return false;
    out = v;
    return true;
}
}  // namespace

bool TryParseInt(std::string_view text, int& out) { return ParseWhole(text, out); }
bool TryParseInt64(std::string_view text, std::int64_t& out) { return ParseWhole(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseWhole(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseWhole(text, out); }

// Bytes outside A to Z pass unchanged, so multi-byte UTF-8 characters survive.
std::string AsciiLowerText(std::string_view text) {
    std::string out(text);
    for (auto& c : out) c = AsciiLower(c);
    return out;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; counting the others counts each character once,
    // at its first byte.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string Utf8Left(std::string_view text, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80) {
            // Cuts at the first byte of the character after the last one wanted, so none is split.
            // A text with fewer characters comes back whole.
            if (count == characters) return std::string(text.substr(0, i));
            ++count;
        }
    }
    return std::string(text);
}

}  // namespace base
