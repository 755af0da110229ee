#pragma once
// Rules for header names and values shared by the HTTP layer: which names
// belong to a body, which are tokens, the standard reason phrases, and the
// refusal of text that could smuggle a second header into a request.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tavro::Runtime {

// Header name with its list of values, in the order the wire gave them.
using HeaderList = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The standard reason phrase of a status ("Not Found"), empty when unknown.
std::string StandardReasonPhrase(int status);
// True for names the HTTP layer keeps with the body rather than the request.
bool IsContentHeaderName(std::string_view name);
// RFC 7230 token.
bool IsHeaderToken(std::string_view name);
// Refuses CR, LF and NUL with base::ArgumentException naming `paramName`.
void ThrowIfHeaderInjection(std::string_view text, const char* paramName);
// `text` without the blanks and tabs around it (and a line's final CR LF).
std::string_view TrimHeaderWhitespace(std::string_view text);

}  // namespace Tavro::Runtime
