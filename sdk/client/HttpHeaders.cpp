/*
 * Answers questions about header names, values and status codes for the HTTP layer. The functions
 * do not call one another, and the only thing kept between calls is a constant phrase table, so
 * they can be used in any order. They report in different ways: the two name tests return false,
 * the injection check throws, and an unknown status gives an empty text. Trimming copies nothing,
 * so its result lives only as long as the caller's text.
 */
#include "sdk/client/HttpHeaders.h"

#include <cstring>
#include <unordered_map>

#include "base/Errors.h"
#include "base/Format.h"

namespace Tavro::Runtime {

std::string StandardReasonPhrase(int status) {
    // Built on the first call and only read afterwards, so threads may call this at once.
    static const std::unordered_map<int, const char*> phrases = {
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
        {203, "Non-Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"},
        {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Found"}, {303, "See Other"}, {304, "Not Modified"},
        {307, "Temporary Redirect"}, {308, "Permanent Redirect"}, {400, "Bad Request"}, {401, "Unauthorized"},
        {402, "Payment Required"}, {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"},
        {406, "Not Acceptable"}, {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"},
        {410, "Gone"}, {411, "Length Required"}, {412, "Precondition Failed"}, {413, "Request Entity Too Large"},
        {414, "Request-URI Too Long"}, {415, "Unsupported Media Type"}, {416, "Requested Range Not Satisfiable"},
        {417, "Expectation Failed"}, {422, "Unprocessable Entity"}, {426, "Upgrade Required"}, {429, "Too Many Requests"},
        {500, "Internal Server Error"}, {501, "Not Implemented"}, {502, "Bad Gateway"}, {503, "Service Unavailable"},
        {504, "Gateway Timeout"}, {505, "HTTP Version Not Supported"}};
    auto it = phrases.find(status);
    // A status outside the table, such as 418, gives an empty string and no exception.
    return it == phrases.end() ? std::string() : it->second;
}

bool IsContentHeaderName(std::string_view name) {
    // Told by length first: every response header is asked about, and most lengths hold one name.
    auto is = [name](std::string_view n) { return base::EqualsIgnoreCase(name, n); };
    // A new name must stand under its exact length or it is never compared. "Content-Type " with a
    // trailing blank has 13 characters, meets the two names of case 13 and fails both, so names
    // must come in trimmed.
    switch (name.size()) {
        case 5: return is("Allow");
        case 7: return is("Expires");
        case 11: return is("Content-MD5");
        case 12: return is("Content-Type");
        case 13: return is("Content-Range") || is("Last-Modified");
        case 14: return is("Content-Length");
        case 16: return is("Content-Encoding") || is("Content-Language") || is("Content-Location");
        case 19: return is("Content-Disposition");
        default: return false;
    }
}

bool IsHeaderToken(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                  std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
        // strchr also finds the terminating NUL of its list, so without the second test a NUL byte
        // would pass as a token character.
        if (!ok || c == 0) return false;
    }
    return true;
}

void ThrowIfHeaderInjection(std::string_view text, const char* paramName) {
    // Goes by the view's length, so a NUL in the middle is seen too; empty text passes.
    for (char c : text)
        if (c == '\r' || c == '\n' || c == '\0')
            throw base::ArgumentException("New-line or NUL characters are not allowed in header names and values.", paramName);
}

// CR and LF are dropped at the end only: " a\t\r\n" becomes "a", while a leading CR stays. Text of
// nothing but blanks ends as an empty view.
std::string_view TrimHeaderWhitespace(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

}  // namespace Tavro::Runtime
