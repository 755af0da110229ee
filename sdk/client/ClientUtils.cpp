/*
 * Supplies the text work behind building a request: choosing media types, encoding credentials or
 * URI data, cleaning file names and draining a stream. The functions share no state and can be
 * called in any order; the content type choice rests on the JSON test, while the accept choice
 * looks for the plain JSON type alone. The patterns quoted in the comments are matched by hand,
 * without a regex engine.
 */
#include "sdk/client/ClientUtils.h"

#include <cctype>

#include "base/Format.h"

namespace Tavro::Runtime::ClientUtilsCore {

namespace {
using base::EqualsIgnoreCase;
// One "type/subtype" part free of ';', '/', blanks and tabs.
bool IsTokenPart(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c == ';' || c == '/' || c == ' ' || c == '\t') return false;
    return true;
}
}  // namespace

std::string SanitizeFilename(std::string_view filename) {
    // ".*[/\\](.*)$" with "." not crossing a line break: the last separator on the last line.
    std::size_t lineStart = filename.rfind('\n');
    std::string_view lastLine = lineStart == std::string_view::npos ? filename : filename.substr(lineStart + 1);
    std::size_t cut = lastLine.find_last_of("/\\");
    // Only the last line is searched, but without a separator there the whole name comes back,
    // earlier lines included. "dir\sub/a.txt" gives "a.txt".
    if (cut == std::string_view::npos) return std::string(filename);
    return std::string(lastLine.substr(cut + 1));
}

bool IsJsonMime(std::string_view mime) {
    bool blank = true;
    for (char c : mime)
        if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
    if (blank) return false;
    // "(?i)^(application/json|[^;/ \t]+/[^;/ \t]+[+]json)[ \t]*(;.*)?$"
    std::size_t end = mime.find(';');
    // With no ';' the end is npos and the head is the whole text. Blanks before the ';' are then
    // cut, so "application/json ; charset=utf-8" still matches.
    std::string_view head = mime.substr(0, end);
    while (!head.empty() && (head.back() == ' ' || head.back() == '\t')) head.remove_suffix(1);
    bool ok = false;
    if (EqualsIgnoreCase(head, "application/json")) {
        ok = true;
    } else {
        std::size_t slash = head.find('/');
        if (slash != std::string_view::npos) {
            std::string_view type = head.substr(0, slash), subtype = head.substr(slash + 1);
            // More than five characters means something must stand before the suffix: "x/a+json"
            // passes, "x/+json" doesn't.
            ok = IsTokenPart(type) && IsTokenPart(subtype) && subtype.size() > 5 &&
                 EqualsIgnoreCase(subtype.substr(subtype.size() - 5), "+json");
        }
    }
    if (ok && end != std::string_view::npos) {
        // Parameters run to the end of the text but may not cross a line break.
        if (mime.substr(end).find('\n') != std::string_view::npos) ok = false;
    }
    return ok || mime == "application/json-patch+json";
}

// The first JSON type wins wherever it stands in the list; without one the first entry is used,
// and an empty list gives no value.
std::optional<std::string> SelectHeaderContentType(const std::vector<std::string>& contentTypes) {
    if (contentTypes.empty()) return std::nullopt;
    for (auto& c : contentTypes)
        if (IsJsonMime(c)) return c;
    return contentTypes.front();
}

std::optional<std::string> SelectHeaderAccept(const std::vector<std::string>& accepts) {
    if (accepts.empty()) return std::nullopt;
    // Returns the lower-case spelling, not the caller's. Types ending in "+json" get no preference
    // here and are joined with the rest.
    for (auto& a : accepts)
        if (EqualsIgnoreCase(a, "application/json")) return std::string("application/json");
    std::string joined;
    for (std::size_t i = 0; i < accepts.size(); ++i) joined += (i ? "," : "") + accepts[i];
    return joined;
}

std::string Base64Encode(std::string_view text) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Three bytes make 24 bits, read out as four 6-bit indexes: "Man" becomes "TWFu". The unsigned
    // casts keep bytes above 0x7F from spreading sign bits over their neighbours.
    for (; i + 2 < text.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8) |
                     static_cast<unsigned char>(text[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes may be left over. They are padded with zero bits, and '=' fills the group
    // to four: "M" gives "TQ==", "Ma" gives "TWE=".
    if (i + 1 == text.size()) {
        unsigned v = static_cast<unsigned char>(text[i]) << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == text.size()) {
        unsigned v = (static_cast<unsigned char>(text[i]) << 16) | (static_cast<unsigned char>(text[i + 1]) << 8);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::vector<std::uint8_t> ReadAsBytes(std::istream& input) {
    std::vector<std::uint8_t> out;
    char buffer[8192];
    // A short last block makes read fail although bytes arrived, so gcount decides whether to keep
    // it. With 10000 bytes the rounds take 8192 and 1808, and the third gets none and ends the
    // loop.
    while (input.read(buffer, sizeof buffer) || input.gcount() > 0)
        out.insert(out.end(), buffer, buffer + input.gcount());
    return out;
}

// Works byte by byte, so a UTF-8 "é" becomes "%C3%A9". A '%' is escaped as well, so text that is
// already encoded would be encoded twice.
std::string EscapeDataString(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that c >> 4 stays within 0 to 15 as an index into the digits.
    for (unsigned char c : text) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace Tavro::Runtime::ClientUtilsCore
