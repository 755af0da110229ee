#pragma once
// Culture-invariant text for numbers and the composite-format subset the game's
// texts use ("{0}", "{0:00}", "{0:0.0}", "{1:N0}", "{0,5}"). Numbers always use '.'
// as decimal separator and round half away from zero on their shortest decimal
// form, so 0.25f under "0.0" gives "0.3", the text the authored formats were written for.
// A format argument is data: braces inside an argument are never interpreted.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace base {

class FormatArg {
public:
    using Value = std::variant<std::int64_t, std::uint64_t, float, double, bool, std::string>;

    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_signed_v<T>)
    FormatArg(T v) : _value(static_cast<std::int64_t>(v)) {}
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && std::is_unsigned_v<T>)
    FormatArg(T v) : _value(static_cast<std::uint64_t>(v)) {}
    template <typename T>
        requires std::is_enum_v<T>
    FormatArg(T v) : _value(static_cast<std::int64_t>(v)) {}
    FormatArg(float v) : _value(v) {}
    FormatArg(double v) : _value(v) {}
    FormatArg(bool v) : _value(v) {}
    FormatArg(const char* v) : _value(std::string(v ? v : "")) {}
    FormatArg(std::string_view v) : _value(std::string(v)) {}
    FormatArg(const std::string& v) : _value(v) {}
    FormatArg(std::string&& v) : _value(std::move(v)) {}

    // The argument under one format item's format string ("" for the default form).
    std::string ToString(std::string_view formatString = {}) const;

private:
    Value _value;
};

// Composite formatting: "{index[,alignment][:format]}", "{{" and "}}" for braces.
// Throws FormatException on a malformed item or an index without an argument. An
// alignment beyond 1000 either way, or a standard specifier's precision beyond 99
// ("D100", "X100"), is malformed too: a format text can never ask for more than that.
std::string FormatList(std::string_view format, const std::vector<FormatArg>& args);

template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatList(format, std::vector<FormatArg>{FormatArg(args)...});
}

// Invariant text of single values, as a value prints without a format item.
std::string ToInvariant(double value);  // shortest round-trip form, "1", "0.5", "1E+20"
std::string ToInvariant(float value);
std::string ToInvariant(std::int64_t value);
std::string BoolText(bool value);  // "True" / "False"

// Numeric format strings: standard ("D2", "F1", "N0", "X") and custom ("0.00", "#,##0", "00").
std::string FormatNumber(double value, std::string_view formatString, bool isFloat = false);
std::string FormatInteger(std::int64_t value, std::string_view formatString);

// Invariant parsing: the whole text must be a number; no locale, no blanks.
bool TryParseInt(std::string_view text, int& out);
bool TryParseInt64(std::string_view text, std::int64_t& out);
bool TryParseDouble(std::string_view text, double& out);
bool TryParseFloat(std::string_view text, float& out);

// ASCII case folding, for protocol names (headers, media types, cookie
// attributes, JSON keys): never the locale's rules.
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
std::string AsciiLowerText(std::string_view text);
// Inline: header and media-type checks call it for every name they meet, and most
// comparisons end at the lengths or the first character.
inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;  // protocol names mostly come in the very case they are looked for
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// UTF-8 aware helpers: lengths and cuts count whole characters, never bytes.
std::size_t Utf8Length(std::string_view text);
std::string Utf8Left(std::string_view text, std::size_t characters);

}  // namespace base
