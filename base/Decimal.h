#pragma once
// An exact decimal number: a 96-bit integer coefficient and a power-of-ten
// scale (0 to 28), the range prices and wire values use. Text round-trips
// exactly, trailing zeros included ("0.015" stays "0.015", "1.50" stays
// "1.50"), so prices and rates never pick up binary floating-point noise.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

class Decimal {
public:
    Decimal() = default;
    Decimal(std::int64_t value) : _coefficient(value) {}  // NOLINT: implicit, so whole numbers read as amounts
    // coefficient x 10^-scale, fraction digits past 28 rounded half away from zero;
    // base::OverflowException when the value is too large for a decimal.
    Decimal(__int128 coefficient, int scale);

    // Invariant text: optional sign, digits, optional '.' and digits, optional exponent.
    // Digits past a decimal's precision round to the nearest decimal; a value too large
    // for one is refused, never wrapped. Linear in the text, whatever the exponent.
    static std::optional<Decimal> TryParse(std::string_view text);
    // base::FormatException on bad text, base::OverflowException on a value too large.
    static Decimal Parse(std::string_view text);
    // The shortest decimal text that reads back as `value`; base::OverflowException for
    // NaN, infinities and magnitudes too large for a decimal.
    static Decimal FromDouble(double value);

    std::string ToString() const;  // invariant, keeps the scale
    double ToDouble() const;
    __int128 Coefficient() const { return _coefficient; }
    int Scale() const { return _scale; }

    // Results are rounded to what a decimal holds; base::OverflowException when too large.
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal operator-() const { return Decimal(-_coefficient, _scale); }
    // Numeric comparison: 1.5 == 1.50.
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return Compare(a, b) <=> 0; }

private:
    static int Compare(const Decimal& a, const Decimal& b);
    __int128 _coefficient = 0;
    int _scale = 0;
};

}  // namespace base
