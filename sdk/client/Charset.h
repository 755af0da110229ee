#pragma once
// The text of a received body: decoded by the charset its Content-Type names
// (UTF-16 in either order, Latin-1 and ASCII, else UTF-8), or by its
// byte-order mark when the type names none.
#include <optional>
#include <string>
#include <string_view>

namespace Tavro::Runtime {

// `body` as UTF-8; a UTF-8 byte-order mark is dropped.
std::string DecodeBodyText(std::string_view body, std::optional<std::string_view> contentType);
// The same text without a copy where the body already is UTF-8: a view of
// `body`, or of `converted` when it had to be decoded.
std::string_view BodyTextView(std::string_view body, std::optional<std::string_view> contentType, std::string& converted);

}  // namespace Tavro::Runtime
