#pragma once
// Absolute http(s) URIs as the HTTP layer needs them: scheme, host and port
// for connections and cookies, path and query for the request line, and a
// redacted form for messages.
#include <string>
#include <string_view>

namespace Tavro::Runtime {

struct Uri {
    std::string Scheme;  // lower case
    std::string Host;    // lower case
    int Port = 0;
    std::string PathAndQuery;  // starts with '/'
    std::string Text;          // as given

    // Throws base::FormatException ("Invalid URI: ...") for text that is no absolute http(s) URI.
    static Uri Parse(std::string_view text);
    std::string Path() const;
    // The URI without query values ("?a=1&b=2" -> "?a=&b=") or user information,
    // for messages that must not leak secrets.
    static std::string Redacted(std::string_view text);
};

}  // namespace Tavro::Runtime
