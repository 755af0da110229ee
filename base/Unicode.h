#pragma once
// Culture-invariant letter case and white space for UTF-8 text that people
// type or read (language names, codes), as opposed to the ASCII folding of
// protocol names in base/Format.h.
//
// Lower-casing follows Unicode's simple (one character to one character)
// mappings, never a language's own rules: "I" becomes "i" in every language,
// and the Turkish dotted capital "İ" becomes "i". Covered: Latin (Basic,
// Latin-1, Extended-A and -B, Extended Additional), Greek and Cyrillic
// (with its Supplement). Other characters, and bytes that are not valid
// UTF-8, pass through unchanged.
#include <string>
#include <string_view>

namespace base {

char32_t ToLowerInvariant(char32_t c);
std::string ToLowerInvariant(std::string_view utf8);

// Unicode white space (ASCII blanks and controls 9-13, U+0085, no-break and
// typographic spaces, line and paragraph separators, ideographic space).
bool IsWhiteSpace(char32_t c);
std::string_view TrimWhiteSpace(std::string_view utf8);
std::string_view TrimEndWhiteSpace(std::string_view utf8);
// The text without any white space character.
std::string RemoveWhiteSpace(std::string_view utf8);

// Bytes of the character starting at `utf8[i]` (i < size): 1 for a byte that
// does not start a well-formed sequence, so a walk over any text advances.
std::size_t CharacterLength(std::string_view utf8, std::size_t i);

}  // namespace base
