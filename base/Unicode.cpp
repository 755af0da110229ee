/*
 * Lower-cases UTF-8 text and strips white space from it, independent of locale. The text functions
 * walk their input through one loop, which decodes a character at a time and hands over both its
 * value and its original bytes. Malformed bytes are neither case-mapped nor taken for white space;
 * they pass through unchanged. Lower-casing searches a sorted table of runs and encodes the mapped
 * character again, while trimming returns views into the caller's text, which must outlive them.
 */
#include "base/Unicode.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace base {

namespace {

// Runs of upper-case letters with their lower-case partners: every
// `stride`-th character from `first` to `last` maps to itself + `delta`.
struct CaseRun {
    // Both ends are inclusive. With {0x0100, 0x012E, 1, 2}, 0x0100 maps to 0x0101, while 0x0101
    // lies between steps and is already lower case.
    char32_t first;
    char32_t last;
    // Signed, as some partners lie lower: 0x0178 - 121 = 0x00FF.
    std::int32_t delta;
    std::int32_t stride;
};

// Unicode's simple lower-case mappings over Latin (U+0000-U+024F), Greek
// (U+0370-U+03FF, U+1F00-U+1FFF), Cyrillic (U+0400-U+052F) and Latin Extended
// Additional (U+1E00-U+1EFF), sorted by `first`.
constexpr CaseRun kLowerRuns[] = {
    {0x0041, 0x005A, 32, 1},   {0x00C0, 0x00D6, 32, 1},    {0x00D8, 0x00DE, 32, 1},    {0x0100, 0x012E, 1, 2},
    {0x0130, 0x0130, -199, 1}, {0x0132, 0x0136, 1, 2},     {0x0139, 0x0147, 1, 2},     {0x014A, 0x0176, 1, 2},
    {0x0178, 0x0178, -121, 1}, {0x0179, 0x017D, 1, 2},     {0x0181, 0x0181, 210, 1},   {0x0182, 0x0184, 1, 2},
    {0x0186, 0x0186, 206, 1},  {0x0187, 0x0187, 1, 1},     {0x0189, 0x018A, 205, 1},   {0x018B, 0x018B, 1, 1},
    {0x018E, 0x018E, 79, 1},   {0x018F, 0x018F, 202, 1},   {0x0190, 0x0190, 203, 1},   {0x0191, 0x0191, 1, 1},
    {0x0193, 0x0193, 205, 1},  {0x0194, 0x0194, 207, 1},   {0x0196, 0x0196, 211, 1},   {0x0197, 0x0197, 209, 1},
    {0x0198, 0x0198, 1, 1},    {0x019C, 0x019C, 211, 1},   {0x019D, 0x019D, 213, 1},   {0x019F, 0x019F, 214, 1},
    {0x01A0, 0x01A4, 1, 2},    {0x01A6, 0x01A6, 218, 1},   {0x01A7, 0x01A7, 1, 1},     {0x01A9, 0x01A9, 218, 1},
    {0x01AC, 0x01AC, 1, 1},    {0x01AE, 0x01AE, 218, 1},   {0x01AF, 0x01AF, 1, 1},     {0x01B1, 0x01B2, 217, 1},
    {0x01B3, 0x01B5, 1, 2},    {0x01B7, 0x01B7, 219, 1},   {0x01B8, 0x01B8, 1, 1},     {0x01BC, 0x01BC, 1, 1},
    {0x01C4, 0x01C4, 2, 1},    {0x01C5, 0x01C5, 1, 1},     {0x01C7, 0x01C7, 2, 1},     {0x01C8, 0x01C8, 1, 1},
    {0x01CA, 0x01CA, 2, 1},    {0x01CB, 0x01DB, 1, 2},     {0x01DE, 0x01EE, 1, 2},     {0x01F1, 0x01F1, 2, 1},
    {0x01F2, 0x01F4, 1, 2},    {0x01F6, 0x01F6, -97, 1},   {0x01F7, 0x01F7, -56, 1},   {0x01F8, 0x021E, 1, 2},
    {0x0220, 0x0220, -130, 1}, {0x0222, 0x0232, 1, 2},     {0x023A, 0x023A, 10795, 1}, {0x023B, 0x023B, 1, 1},
    {0x023D, 0x023D, -163, 1}, {0x023E, 0x023E, 10792, 1}, {0x0241, 0x0241, 1, 1},     {0x0243, 0x0243, -195, 1},
    {0x0244, 0x0244, 69, 1},   {0x0245, 0x0245, 71, 1},    {0x0246, 0x024E, 1, 2},     {0x0370, 0x0372, 1, 2},
    {0x0376, 0x0376, 1, 1},    {0x037F, 0x037F, 116, 1},   {0x0386, 0x0386, 38, 1},    {0x0388, 0x038A, 37, 1},
    {0x038C, 0x038C, 64, 1},   {0x038E, 0x038F, 63, 1},    {0x0391, 0x03A1, 32, 1},    {0x03A3, 0x03AB, 32, 1},
    {0x03CF, 0x03CF, 8, 1},    {0x03D8, 0x03EE, 1, 2},     {0x03F4, 0x03F4, -60, 1},   {0x03F7, 0x03F7, 1, 1},
    {0x03F9, 0x03F9, -7, 1},   {0x03FA, 0x03FA, 1, 1},     {0x03FD, 0x03FF, -130, 1},  {0x0400, 0x040F, 80, 1},
    {0x0410, 0x042F, 32, 1},   {0x0460, 0x0480, 1, 2},     {0x048A, 0x04BE, 1, 2},     {0x04C0, 0x04C0, 15, 1},
    {0x04C1, 0x04CD, 1, 2},    {0x04D0, 0x052E, 1, 2},     {0x1E00, 0x1E94, 1, 2},     {0x1E9E, 0x1E9E, -7615, 1},
    {0x1EA0, 0x1EFE, 1, 2},    {0x1F08, 0x1F0F, -8, 1},    {0x1F18, 0x1F1D, -8, 1},    {0x1F28, 0x1F2F, -8, 1},
    {0x1F38, 0x1F3F, -8, 1},   {0x1F48, 0x1F4D, -8, 1},    {0x1F59, 0x1F5F, -8, 2},    {0x1F68, 0x1F6F, -8, 1},
    {0x1F88, 0x1F8F, -8, 1},   {0x1F98, 0x1F9F, -8, 1},    {0x1FA8, 0x1FAF, -8, 1},    {0x1FB8, 0x1FB9, -8, 1},
    {0x1FBA, 0x1FBB, -74, 1},  {0x1FBC, 0x1FBC, -9, 1},    {0x1FC8, 0x1FCB, -86, 1},   {0x1FCC, 0x1FCC, -9, 1},
    {0x1FD8, 0x1FD9, -8, 1},   {0x1FDA, 0x1FDB, -100, 1},  {0x1FE8, 0x1FE9, -8, 1},    {0x1FEA, 0x1FEB, -112, 1},
    {0x1FEC, 0x1FEC, -7, 1},   {0x1FF8, 0x1FF9, -128, 1},  {0x1FFA, 0x1FFB, -126, 1},  {0x1FFC, 0x1FFC, -9, 1},
};

// Decodes the character at `text[i]`; false for a byte that does not start a
// well-formed UTF-8 sequence (overlong forms and surrogates included).
bool Decode(std::string_view text, std::size_t i, char32_t& c, std::size_t& length) {
    // The cast matters where char is signed: bytes from 0x80 up would turn negative and fail the
    // range tests. There is no bounds check here, so `i` must be below the text's size.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char b0 = byte(0);
    std::size_t n = 0;
    // The smallest value that needs a sequence of this length; anything below it is an overlong
    // form. C0 80, for instance, decodes to 0, which is under 0x80.
    char32_t minimum = 0;
    if (b0 < 0x80) {
        c = b0;
        length = 1;
        return true;
    } else if ((b0 & 0xE0) == 0xC0) {
        // The lead byte gives the top bits and each following byte adds six: C3 A9 starts as 3 and
        // becomes (3 << 6) | 0x29 = 0xE9.
        n = 2, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4, c = b0 & 0x07, minimum = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from 0xF8 up.
        return false;
    }
    // A sequence cut off by the end of the text is malformed; this check must come before the loop
    // reads the following bytes.
    if (i + n > text.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80) return false;
        c = (c << 6) | (byte(k) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    // Written on success alone, so a caller that preset it to 1 steps over a single bad byte. `c`,
    // in contrast, may hold partial bits after a failure.
    length = n;
    return true;
}

// Writes the shortest form and does not validate `c`; the caller passes characters derived from
// well-formed input. For example, 0x20AC becomes E2 82 AC.
void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Calls `visit(character, bytes)` for each character; a malformed byte comes
// as itself with `valid` false.
template <typename F>
void ForEachCharacter(std::string_view text, F&& visit) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t c = 0;
        // Stays 1 when decoding fails, which keeps the loop moving and retries at the very next
        // byte. The slices visited therefore join up to exactly the original text.
        std::size_t length = 1;
        bool valid = Decode(text, i, c, length);
        visit(valid, c, text.substr(i, length));
        i += length;
    }
}

}  // namespace

char32_t ToLowerInvariant(char32_t c) {
    const auto* end = std::end(kLowerRuns);
    // Finds the first run that starts after `c`, so the run before it is the sole candidate. This
    // relies on the table staying sorted and its runs not overlapping.
    const auto* run = std::upper_bound(std::begin(kLowerRuns), end, c,
                                       [](char32_t value, const CaseRun& r) { return value < r.first; });
    // Characters below 'A' precede the whole table, and stepping back from its beginning would be
    // invalid.
    if (run == std::begin(kLowerRuns)) return c;
    --run;
    // Rejects gaps between runs and, for a stride of 2, the characters in between: 0x0101 is at
    // offset 1 and stays, 0x0102 is at offset 2 and becomes 0x0103.
    if (c > run->last || (c - run->first) % static_cast<char32_t>(run->stride) != 0) return c;
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + run->delta);
}

std::string ToLowerInvariant(std::string_view utf8) {
    std::string out;
    // An estimate, since a mapping can change the encoded length: 0x023A takes two bytes, its
    // partner 0x2C65 three.
    out.reserve(utf8.size());
    ForEachCharacter(utf8, [&](bool valid, char32_t c, std::string_view bytes) {
        if (valid)
            Encode(ToLowerInvariant(c), out);
        else
            out.append(bytes);
    });
    return out;
}

// Tests a decoded character, not a byte: a lone byte 0x85 in the text is malformed and does not
// count as white space.
bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Scans forward because the decoder works from the start of a character. For "a b  ", `keep` moves
// to 1, then 3, and the result is "a b"; text of nothing but white space gives an empty view.
std::string_view TrimEndWhiteSpace(std::string_view utf8) {
    std::size_t keep = 0;  // end of the last character that is not white space
    std::size_t at = 0;
    ForEachCharacter(utf8, [&](bool valid, char32_t c, std::string_view bytes) {
        at += bytes.size();
        if (!valid || !IsWhiteSpace(c)) keep = at;
    });
    return utf8.substr(0, keep);
}

std::string_view TrimWhiteSpace(std::string_view utf8) {
    // The size doubles as "nothing found yet". It cannot be mistaken for a real start, because
    // `at` is below the size whenever a character is visited.
    std::size_t start = utf8.size();
    std::size_t at = 0;
    ForEachCharacter(utf8, [&](bool valid, char32_t c, std::string_view bytes) {
        // Runs before `at` advances, so `start` is where the character begins; "  a " gives 2, and
        // the end is trimmed afterwards.
        if (start == utf8.size() && (!valid || !IsWhiteSpace(c))) start = at;
        at += bytes.size();
    });
    return TrimEndWhiteSpace(utf8.substr(start));
}

std::string RemoveWhiteSpace(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    ForEachCharacter(utf8, [&](bool valid, char32_t c, std::string_view bytes) {
        // Inner white space goes too, so " a b " becomes "ab".
        if (!valid || !IsWhiteSpace(c)) out.append(bytes);
    });
    return out;
}

// `i` must be below the size, as the first byte is read unchecked. A malformed byte counts as
// length 1, so a caller stepping by the result always advances.
std::size_t CharacterLength(std::string_view utf8, std::size_t i) {
    char32_t c = 0;
    std::size_t length = 1;
    return Decode(utf8, i, c, length) ? length : 1;
}

}  // namespace base
