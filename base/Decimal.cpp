#include "base/Decimal.h"

#include <cmath>
#include <cstdlib>

#include "base/Errors.h"
#include "base/Format.h"

namespace base {

namespace {
using Magnitude = unsigned __int128;

constexpr int kMaxScale = 28;
// 96 bits of coefficient, the widest value a decimal on the wire carries:
// 79228162514264337593543950335, 29 digits.
constexpr Magnitude kMaxCoefficient = (static_cast<Magnitude>(1) << 96) - 1;
constexpr int kMaxDigits = 29;
// 10^38 is the largest power of ten a 128-bit coefficient holds.
constexpr int kMaxPow10 = 38;
// Significant digits read from a text. A value a decimal can hold needs at most 29; beyond
// 30 only how many there are counts, since rounding half away from zero looks at the first
// digit dropped alone.
constexpr int kKeptDigits = 31;
// An exponent is read up to this and then only scanned: no text is long enough for more to matter.
constexpr long long kExponentCap = 1'000'000'000'000'000LL;
constexpr const char* kRangeMessage = "Value was either too large or too small for a Decimal.";

Magnitude Pow10(int n) {
    Magnitude r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

Magnitude Abs(__int128 v) { return v < 0 ? -static_cast<Magnitude>(v) : static_cast<Magnitude>(v); }

// `magnitude` without its last `drop` digits, rounded half away from zero.
Magnitude DropDigits(Magnitude magnitude, long long drop) {
    if (drop <= 0) return magnitude;
    if (drop > kMaxPow10) return 0;  // even the largest magnitude is below half of 10^39
    Magnitude p = Pow10(static_cast<int>(drop));
    Magnitude q = magnitude / p;
    if (magnitude % p >= p / 2) ++q;
    return q;
}

// Brings a value, coefficient x 10^-scale with any scale, to 96 bits of coefficient and a
// scale of 0 to 28, dropping fraction digits with one rounding; false when it is too large.
// Bounded work whatever the scale, so a hostile exponent costs nothing.
bool Normalize(__int128& coefficient, long long& scale) {
    const bool negative = coefficient < 0;
    Magnitude m = Abs(coefficient);
    if (m == 0) {
        coefficient = 0;
        scale = scale < 0 ? 0 : (scale > kMaxScale ? kMaxScale : scale);
        return true;
    }
    if (scale < 0) {
        if (scale < -kMaxDigits) return false;
        Magnitude f = Pow10(static_cast<int>(-scale));
        if (m > kMaxCoefficient / f) return false;
        m *= f;
        scale = 0;
    } else {
        long long drop = scale > kMaxScale ? scale - kMaxScale : 0;
        while (drop < kMaxPow10 && m / Pow10(static_cast<int>(drop)) > kMaxCoefficient) ++drop;
        Magnitude rounded = DropDigits(m, drop);
        if (rounded > kMaxCoefficient) rounded = DropDigits(m, ++drop);  // 99..9 rounded up past the top
        if (drop > scale) return false;
        m = rounded;
        scale -= drop;
    }
    coefficient = negative ? -static_cast<__int128>(m) : static_cast<__int128>(m);
    return true;
}

[[noreturn]] void ThrowOutOfRange() { throw OverflowException(kRangeMessage); }

enum class ParseStatus { Malformed, TooLarge, Ok };
struct Parsed {
    ParseStatus status = ParseStatus::Malformed;
    __int128 coefficient = 0;
    int scale = 0;
};

Parsed ReadDecimal(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // One pass over the digits: the first kKeptDigits significant ones are kept, the rest
    // only counted. Fraction digits past a decimal's precision round to the nearest decimal,
    // as a server's longer number still reads as the nearest one.
    Magnitude kept = 0;
    int keptCount = 0;
    long long significant = 0, fractionDigits = 0;
    bool dot = false, anyDigit = false;
    for (; i < n; ++i) {
        const char ch = text[i];
        if (ch == '.' && !dot) {
            dot = true;
            continue;
        }
        if (ch < '0' || ch > '9') break;
        anyDigit = true;
        if (dot) ++fractionDigits;
        if (significant == 0 && ch == '0') continue;
        ++significant;
        if (keptCount < kKeptDigits) {
            kept = kept * 10 + static_cast<unsigned>(ch - '0');
            ++keptCount;
        }
    }
    if (!anyDigit) return {};
    long long exponent = 0;
    if (i < n) {
        if (text[i] != 'e' && text[i] != 'E') return {};
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '-' || text[i] == '+')) exponentNegative = text[i++] == '-';
        if (i == n) return {};
        for (; i < n; ++i) {
            if (text[i] < '0' || text[i] > '9') return {};
            if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }
    // The digits not kept lift the kept ones by as many places.
    long long scale = fractionDigits - exponent - (significant - keptCount);
    __int128 c = static_cast<__int128>(kept);
    if (negative) c = -c;
    if (!Normalize(c, scale)) return {ParseStatus::TooLarge};
    return {ParseStatus::Ok, c, static_cast<int>(scale)};
}

}  // namespace

Decimal::Decimal(__int128 coefficient, int scale) {
    long long s = scale;
    if (!Normalize(coefficient, s)) ThrowOutOfRange();
    _coefficient = coefficient;
    _scale = static_cast<int>(s);
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    auto parsed = ReadDecimal(text);
    if (parsed.status != ParseStatus::Ok) return std::nullopt;
    return Decimal(parsed.coefficient, parsed.scale);
}

Decimal Decimal::Parse(std::string_view text) {
    auto parsed = ReadDecimal(text);
    // Well-formed but out of range is an overflow, not a format error: callers tell them apart.
    if (parsed.status == ParseStatus::TooLarge) ThrowOutOfRange();
    if (parsed.status != ParseStatus::Ok) throw FormatException("Input string was not in a correct format.");
    return Decimal(parsed.coefficient, parsed.scale);
}

Decimal Decimal::FromDouble(double value) {
    if (!std::isfinite(value)) ThrowOutOfRange();
    auto d = TryParse(ToInvariant(value));
    if (!d) ThrowOutOfRange();
    return *d;
}

std::string Decimal::ToString() const {
    Magnitude v = Abs(_coefficient);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v != 0);
    while (static_cast<int>(digits.size()) <= _scale) digits.insert(digits.begin(), '0');
    if (_scale > 0) digits.insert(digits.end() - _scale, '.');
    return (_coefficient < 0 ? "-" : "") + digits;
}

double Decimal::ToDouble() const { return std::strtod(ToString().c_str(), nullptr); }

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    const int signA = a._coefficient < 0 ? -1 : (a._coefficient > 0 ? 1 : 0);
    const int signB = b._coefficient < 0 ? -1 : (b._coefficient > 0 ? 1 : 0);
    if (signA != signB) return signA < signB ? -1 : 1;
    // Same sign: compare magnitudes exactly, whole parts first, then the fractions at 28 places.
    Magnitude ma = Abs(a._coefficient), mb = Abs(b._coefficient);
    Magnitude pa = Pow10(a._scale), pb = Pow10(b._scale);
    Magnitude wa = ma / pa, wb = mb / pb;
    Magnitude fa = ma % pa * Pow10(kMaxScale - a._scale), fb = mb % pb * Pow10(kMaxScale - b._scale);
    int magnitudeOrder = wa != wb ? (wa < wb ? -1 : 1) : (fa != fb ? (fa < fb ? -1 : 1) : 0);
    return signA < 0 ? -magnitudeOrder : magnitudeOrder;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    // At the finer scale of the two when the coarser one can be lifted to it; otherwise at
    // the finest scale it can be lifted to, with the finer operand rounded there.
    const Decimal& fine = a._scale >= b._scale ? a : b;
    const Decimal& coarse = a._scale >= b._scale ? b : a;
    // Room for the sum of two such terms in 128 bits.
    const Magnitude limit = static_cast<Magnitude>(1) << 125;
    int scale = fine._scale;
    while (Abs(coarse._coefficient) > limit / Pow10(scale - coarse._scale)) --scale;
    Magnitude lifted = Abs(coarse._coefficient) * Pow10(scale - coarse._scale);
    Magnitude rounded = DropDigits(Abs(fine._coefficient), fine._scale - scale);
    __int128 x = coarse._coefficient < 0 ? -static_cast<__int128>(lifted) : static_cast<__int128>(lifted);
    __int128 y = fine._coefficient < 0 ? -static_cast<__int128>(rounded) : static_cast<__int128>(rounded);
    return Decimal(x + y, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
    Magnitude x = Abs(a._coefficient), y = Abs(b._coefficient);
    long long scale = a._scale + b._scale;
    // Drop digits of the larger factor until the product fits in 127 bits; Normalize then
    // rounds it to a decimal, or refuses a product too large for one.
    const Magnitude limit = static_cast<Magnitude>(1) << 126;
    while (x != 0 && y != 0 && x > limit / y) {
        if (x > y) x /= 10; else y /= 10;
        --scale;
    }
    const bool negative = (a._coefficient < 0) != (b._coefficient < 0);
    __int128 product = static_cast<__int128>(x * y);
    if (negative) product = -product;
    if (!Normalize(product, scale)) ThrowOutOfRange();
    Decimal d;
    d._coefficient = product;
    d._scale = static_cast<int>(scale);
    return d;
}

}  // namespace base
