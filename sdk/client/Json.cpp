/*
 * Converts between JSON text and held values, and gives decimals and conversion errors their
 * common handling. A decimal is held as a string that starts with the process's marker; DumpJson
 * finds the marker in the finished text and removes it together with the quotes, while the decimal
 * reader strips it from a value that was never dumped. Both take it from DecimalMarker(), so they
 * agree on it. Reader failures and type mismatches leave here as JsonException.
 */
#include "sdk/client/Json.h"

#include <cstdio>
#include <random>

namespace Tavro::Runtime {

namespace {
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSeparator(char c) { return c == ' '; }
}  // namespace

std::string ToCamelCase(std::string_view name) {
    std::string s(name);
    if (s.empty() || !IsUpper(s[0])) return s;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A single leading capital ends the work here. Without this, "IdX" would go on through the
        // lower-case d and become "idx" instead of "idX".
        if (i == 1 && !IsUpper(s[i])) break;
        bool hasNext = i + 1 < s.size();
        if (i > 0 && hasNext && !IsUpper(s[i + 1])) {
            // The last capital of a run stays when a lower-case word follows it.
            if (IsSeparator(s[i + 1])) s[i] = base::AsciiLower(s[i]);
            break;
        }
        s[i] = base::AsciiLower(s[i]);
    }
    return s;
}

Json ParseJson(std::string_view text, int maxDepth) {
    if (maxDepth <= 0) maxDepth = base::kJsonMaxDepth;
    try {
        return base::ParseJson<Json>(text, maxDepth);
    } catch (const base::JsonDepthException&) {
        // Names the limit in force, which is the shared one when the caller passed zero or less.
        throw JsonException("The reader's MaxDepth of " + std::to_string(maxDepth) + " has been exceeded.");
    } catch (const base::FormatException& e) {
        throw JsonException(e.Message());
    }
}

const std::string& DecimalMarker() {
    static const std::string marker = [] {
        std::random_device rd;
        char token[40];
        // Two 32-bit values give 16 hex digits, which fit the buffer with their NUL.
        std::snprintf(token, sizeof token, "%08x%08x", rd(), rd());
        return std::string("\x1F") + token + ":";
    }();
    return marker;
}

std::string DumpJson(const Json& value, bool indented) {
    // Invalid UTF-8 is replaced in the output; the library's default handler would throw.
    std::string text = value.dump(indented ? 2 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Marked decimals ("\u001fdecimal:1.50") go out as bare numbers.
    static const std::string marker = "\"\\u001f" + DecimalMarker().substr(1);
    std::size_t pos = text.find(marker);
    if (pos == std::string::npos) return text;
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (pos != std::string::npos) {
        out.append(text, from, pos - from);
        std::size_t start = pos + marker.size();
        // A decimal's text holds no quote, so the next one closes the string. Copying resumes
        // after it, which drops both quotes.
        std::size_t end = text.find('"', start);
        out.append(text, start, end - start);
        from = end + 1;
        pos = text.find(marker, from);
    }
    out.append(text, from, std::string::npos);
    return out;
}

base::Decimal JsonTraits<base::Decimal>::FromScalar(const detail::JsonScalar& v, const JsonSerializerSettings&) {
    using Kind = detail::JsonScalar::Kind;
    switch (v.kind) {
        case Kind::Integer:
            return base::Decimal(v.integer);
        case Kind::Unsigned:
            // Goes through 128 bits because the upper half of the unsigned 64-bit range does not
            // fit a signed 64-bit integer.
            return base::Decimal(static_cast<__int128>(v.unsignedValue), 0);
        case Kind::Float:
            if (!v.text.empty()) {
                // The digits as written: a double would lose "1.50" and digits past its precision.
                if (auto d = base::Decimal::TryParse(v.text)) return *d;
            } else {
                // A double that no decimal can hold is not reported as such; it falls through to
                // the type error at the end, like every other misfit.
                try {
                    return base::Decimal::FromDouble(v.number);
                } catch (const base::Exception&) {
                }
            }
            break;
        case Kind::String: {
            std::string_view text = v.text;
            const std::string& marker = DecimalMarker();
            // Present when a written decimal is read back from the held value without passing
            // through text. A plain string such as "1.50" is accepted as well.
            if (text.substr(0, marker.size()) == marker) text.remove_prefix(marker.size());
            if (auto d = base::Decimal::TryParse(text)) return *d;
            break;
        }
        default:
            break;
    }
    detail::ThrowJsonType(kTypeName, v);
}

namespace detail {
void ThrowJsonType(std::string_view expected, const Json& got) {
    // The value goes through DumpJson, so a marked decimal shows in the message as a bare number.
    throw JsonException("Error converting value " + DumpJson(got) + " to type '" + std::string(expected) + "'.");
}
void ThrowJsonType(std::string_view expected, const JsonScalar& got) { ThrowJsonType(expected, ToJson(got)); }
// `isUnsigned` only selects the wording; the caller has already made the range check.
void ThrowOutOfRange(const JsonScalar& got, bool isUnsigned) {
    throw JsonException("JSON integer " + DumpJson(ToJson(got)) +
                        (isUnsigned ? " is too large for an unsigned integer." : " is too large or small for an integer."));
}
}  // namespace detail

}  // namespace Tavro::Runtime
