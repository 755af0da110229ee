#include "sdk/client/Json.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <random>

namespace Tavro::Runtime {

namespace {
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsSeparator(char c) { return c == ' '; }

// Depth of the deepest array/object, strings skipped; stops early past `limit`.
int MaxNesting(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::string ToCamelCase(std::string_view name) {
    std::string s(name);
    if (s.empty() || !IsUpper(s[0])) return s;
    for (std::size_t i = 0; i < s.size(); ++i) {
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

namespace {
// Number texts a double cannot give back (trailing zeros, more than 15 digits), by the
// double they were read as, for the decimal members read right after the parse.
thread_local std::unordered_map<std::uint64_t, std::string> tRawNumbers;

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

bool DoubleLosesText(const std::string& raw) {
    int digits = 0;
    for (char c : raw)
        if (c >= '0' && c <= '9') ++digits;
    bool fraction = raw.find('.') != std::string::npos && raw.find_first_of("eE") == std::string::npos;
    return digits > 15 || (fraction && raw.back() == '0');
}

struct DecimalAwareSax : nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    using Base::Base;
    bool number_float(double value, const std::string& raw) {
        if (DoubleLosesText(raw)) tRawNumbers[Bits(value)] = raw;
        return Base::number_float(value, raw);
    }
};
}  // namespace

std::optional<std::string> RawNumberText(double value) {
    auto it = tRawNumbers.find(Bits(value));
    if (it == tRawNumbers.end()) return std::nullopt;
    return it->second;
}

Json ParseJson(std::string_view text, int maxDepth) {
    if (maxDepth > 0 && MaxNesting(text, maxDepth) > maxDepth)
        throw JsonException("The reader's MaxDepth of " + std::to_string(maxDepth) + " has been exceeded.");
    tRawNumbers.clear();
    try {
        Json result;
        DecimalAwareSax sax(result, true);
        Json::sax_parse(text.begin(), text.end(), &sax);
        return result;
    } catch (const nlohmann::json::exception& e) {
        throw JsonException(e.what());
    }
}

const std::string& DecimalMarker() {
    static const std::string marker = [] {
        std::random_device rd;
        char token[40];
        std::snprintf(token, sizeof token, "%08x%08x", rd(), rd());
        return std::string("\x1F") + token + ":";
    }();
    return marker;
}

std::string DumpJson(const Json& value, bool indented) {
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
        std::size_t end = text.find('"', start);
        out.append(text, start, end - start);
        from = end + 1;
        pos = text.find(marker, from);
    }
    out.append(text, from, std::string::npos);
    return out;
}

namespace detail {
void ThrowJsonType(std::string_view expected, const Json& got) {
    throw JsonException("Error converting value " + DumpJson(got) + " to type '" + std::string(expected) + "'.");
}
}  // namespace detail

}  // namespace Tavro::Runtime
