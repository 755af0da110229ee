#include "base/Decimal.h"

#include <cstdlib>

#include "base/Errors.h"
#include "base/Format.h"

namespace base {

namespace {
constexpr int kMaxScale = 28;
// 96 bits of coefficient: the widest value a decimal on the wire carries.
const __int128 kMaxCoefficient = (static_cast<__int128>(1) << 96) - 1;

__int128 Pow10(int n) {
    __int128 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

__int128 Abs(__int128 v) { return v < 0 ? -v : v; }

// Brings both to the larger scale; false when that would overflow.
bool Align(__int128& a, int sa, __int128& b, int sb, int& scale) {
    scale = sa > sb ? sa : sb;
    __int128 fa = Pow10(scale - sa), fb = Pow10(scale - sb);
    if (Abs(a) > kMaxCoefficient * 1000000 / fa || Abs(b) > kMaxCoefficient * 1000000 / fb) return false;
    a *= fa;
    b *= fb;
    return true;
}

void Reduce(__int128& c, int& scale) {
    while (scale > kMaxScale || Abs(c) > kMaxCoefficient) {
        if (scale == 0) throw ArgumentOutOfRangeException("value", "Value was either too large or too small for a Decimal.");
        __int128 q = c / 10, r = c % 10;
        if (Abs(r) >= 5) q += c < 0 ? -1 : 1;  // round half away from zero
        c = q;
        --scale;
    }
}
}  // namespace

Decimal::Decimal(__int128 coefficient, int scale) : _coefficient(coefficient), _scale(scale) {
    if (scale < 0) {
        _coefficient *= Pow10(-scale);
        _scale = 0;
    }
    Reduce(_coefficient, _scale);
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    __int128 c = 0;
    int scale = 0, digits = 0;
    bool dot = false, dropped = false, roundUp = false;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (ch == '.' && !dot) {
            dot = true;
            continue;
        }
        if (ch < '0' || ch > '9') break;
        ++digits;
        if (c > kMaxCoefficient * 10) {
            // More whole digits than a decimal holds is too large; fraction digits past its
            // precision are rounded away, as a server's longer number still reads as the nearest decimal.
            if (!dot) return std::nullopt;
            if (!dropped) roundUp = ch >= '5';
            dropped = true;
            continue;
        }
        c = c * 10 + (ch - '0');
        if (dot) ++scale;
    }
    if (digits == 0) return std::nullopt;
    if (roundUp) ++c;
    if (i < text.size()) {
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        int exponent = 0;
        if (!TryParseInt(text.substr(i + 1).front() == '+' ? text.substr(i + 2) : text.substr(i + 1), exponent))
            return std::nullopt;
        scale -= exponent;
    }
    try {
        return Decimal(negative ? -c : c, scale);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

Decimal Decimal::Parse(std::string_view text) {
    auto d = TryParse(text);
    if (!d) throw FormatException("Input string was not in a correct format.");
    return *d;
}

Decimal Decimal::FromDouble(double value) { return Parse(ToInvariant(value)); }

std::string Decimal::ToString() const {
    __int128 v = Abs(_coefficient);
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
    __int128 x = a._coefficient, y = b._coefficient;
    int scale = 0;
    if (!Align(x, a._scale, y, b._scale, scale)) {
        double dx = a.ToDouble(), dy = b.ToDouble();
        return dx < dy ? -1 : (dx > dy ? 1 : 0);
    }
    return x < y ? -1 : (x > y ? 1 : 0);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    __int128 x = a._coefficient, y = b._coefficient;
    int scale = 0;
    if (!Align(x, a._scale, y, b._scale, scale))
        throw ArgumentOutOfRangeException("value", "Value was either too large or too small for a Decimal.");
    return Decimal(x + y, scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
    __int128 x = a._coefficient, y = b._coefficient;
    int scale = a._scale + b._scale;
    // Drop fraction digits of the factors until the product fits.
    while (x != 0 && y != 0 && Abs(x) > (static_cast<__int128>(1) << 126) / Abs(y)) {
        if (scale == 0) throw ArgumentOutOfRangeException("value", "Value was either too large or too small for a Decimal.");
        if (Abs(x) > Abs(y)) x /= 10; else y /= 10;
        --scale;
    }
    return Decimal(x * y, scale);
}

}  // namespace base
