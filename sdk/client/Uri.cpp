/*
 * Splits the text of an absolute http or https URI into its parts, and separately strips query
 * values and user information from URI text meant for messages. Parse works through views of the
 * caller's text and copies each part into the result, so the Uri does not depend on that text
 * afterwards. Redacted does not go through Parse, so it also takes text that Parse rejects.
 */
#include "sdk/client/Uri.h"

#include "base/Errors.h"
#include "base/Format.h"

namespace Tavro::Runtime {

Uri Uri::Parse(std::string_view text) {
    Uri u;
    u.Text = std::string(text);
    auto scheme = text.find("://");
    if (scheme == std::string_view::npos)
        throw base::InvalidOperationException(
            "An invalid request URI was provided. Either the request URI must be an absolute URI or BaseAddress must be set.");
    u.Scheme = base::AsciiLowerText(text.substr(0, scheme));
    if (u.Scheme != "http" && u.Scheme != "https")
        throw base::ArgumentException("Only 'http' and 'https' schemes are allowed.", "requestUri");
    std::string_view rest = text.substr(scheme + 3);
    // One pass for the end of the authority (find_first_of would search the set once a character).
    auto pathAt = std::string_view::npos;
    for (std::size_t i = 0; i < rest.size(); ++i)
        if (rest[i] == '/' || rest[i] == '?' || rest[i] == '#') {
            pathAt = i;
            break;
        }
    // Without a path, query or fragment pathAt is npos and substr takes all of rest. For
    // "Api.Test:8443/a/b" pathAt is 13, which leaves "Api.Test:8443".
    std::string_view authority = rest.substr(0, pathAt);
    // The last '@' ends the user information, so an '@' within a password does not end up in the
    // host.
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host has colons of its own, so the port is looked for only after the ']':
    // "[::1]:8080" gives host "[::1]", brackets kept, and port "8080".
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) throw base::FormatException("Invalid URI: Invalid port specified.");
        host = authority.substr(0, close + 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':') port = authority.substr(close + 2);
    } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    if (host.empty()) throw base::FormatException("Invalid URI: The hostname could not be parsed.");
    u.Host = base::AsciiLowerText(host);
    u.Port = u.Scheme == "https" ? 443 : 80;
    if (!port.empty() && !base::TryParseInt(port, u.Port)) throw base::FormatException("Invalid URI: Invalid port specified.");
    u.PathAndQuery = pathAt == std::string_view::npos ? "/" : std::string(rest.substr(pathAt));
    if (auto hash = u.PathAndQuery.find('#'); hash != std::string::npos) u.PathAndQuery.resize(hash);
    if (u.PathAndQuery.empty() || u.PathAndQuery[0] != '/') u.PathAndQuery.insert(u.PathAndQuery.begin(), '/');
    return u;
}

std::string Uri::Path() const {
    auto q = PathAndQuery.find('?');
    return q == std::string::npos ? PathAndQuery : PathAndQuery.substr(0, q);
}

std::string Uri::Redacted(std::string_view text) {
    auto hash = text.find('#');
    if (hash != std::string_view::npos) text = text.substr(0, hash);
    // User information ("user:password@") in the authority is a credential as well: dropped whole.
    std::string withoutUser;
    if (auto scheme = text.find("://"); scheme != std::string_view::npos) {
        auto authorityEnd = text.find_first_of("/?", scheme + 3);
        auto authority = text.substr(scheme + 3, authorityEnd == std::string_view::npos ? text.npos : authorityEnd - scheme - 3);
        if (auto at = authority.rfind('@'); at != std::string_view::npos) {
            withoutUser = std::string(text.substr(0, scheme + 3)) + std::string(text.substr(scheme + 3 + at + 1));
            // The view now points into withoutUser, which is declared outside this block so that
            // it lives until the return.
            text = withoutUser;
        }
    }
    auto q = text.find('?');
    if (q == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, q + 1));
    std::string_view query = text.substr(q + 1);
    bool first = true;
    while (!query.empty()) {
        auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        auto eq = pair.find('=');
        if (!first) out += '&';
        first = false;
        out += std::string(pair.substr(0, eq));
        if (eq != std::string_view::npos) out += '=';
        // Needed to end the loop: npos + 1 wraps to 0, so the substr below would return the same
        // query again.
        if (amp == std::string_view::npos) break;
        query = query.substr(amp + 1);
    }
    return out;
}

}  // namespace Tavro::Runtime
