/*
 * Turns the bytes of a received body into UTF-8. The charset is first picked out of the content
 * type; that name, or a byte-order mark when there is no name, selects UTF-16 decoding,
 * byte-by-byte widening or passing the bytes through. Decoded text goes into a string the caller
 * owns, so bytes taken as UTF-8 need no copy.
 */
#include "sdk/client/Charset.h"

#include <cstdint>

#include "base/Format.h"
#include "sdk/client/HttpHeaders.h"

namespace Tavro::Runtime {

namespace {

// Writes one code point in one to four bytes. U+00E9, for example, gives 0xC0 | 3 and 0x80 | 0x29,
// that is C3 A9.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    // Needs two bytes per unit, so an odd byte at the end is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto b0 = static_cast<unsigned char>(bytes[i]), b1 = static_cast<unsigned char>(bytes[i + 1]);
        std::uint32_t unit = bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            auto c0 = static_cast<unsigned char>(bytes[i + 2]), c1 = static_cast<unsigned char>(bytes[i + 3]);
            std::uint32_t low = bigEndian ? (c0 << 8 | c1) : (c1 << 8 | c0);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half of the pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low half; the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner becomes U+FFFD, and the unit after it is still decoded
        // by itself.
        AppendUtf8(out, (unit >= 0xD800 && unit < 0xE000) ? 0xFFFD : unit);
    }
    return out;
}

// The charset a Content-Type names, in lower case; empty when it names none (the common case,
// found without making a lower-case copy of the whole type).
std::string CharsetOf(std::optional<std::string_view> contentType) {
    if (!contentType) return {};
    constexpr std::string_view key = "charset=";
    std::string_view type = *contentType;
    if (type.find('=') == std::string_view::npos) return {};  // no parameter at all, as most types come
    std::size_t at = std::string_view::npos;
    // Takes the first match wherever it stands, in any letter case, without asking for a ';'
    // before it.
    for (std::size_t i = 0; i + key.size() <= type.size(); ++i)
        if (base::EqualsIgnoreCase(type.substr(i, key.size()), key)) {
            at = i;
            break;
        }
    if (at == std::string_view::npos) return {};
    std::string_view cs = type.substr(at + key.size());
    cs = cs.substr(0, cs.find(';'));
    std::string_view v = TrimHeaderWhitespace(cs);
    // Quotes go after the trimming, so blanks inside them stay. The size check keeps a lone quote
    // from counting as both ends.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return base::AsciiLowerText(v);
}

}  // namespace

// The result may point into the body or into `converted`, so both must outlive it and stay
// unchanged while it is used.
std::string_view BodyTextView(std::string_view b, std::optional<std::string_view> contentType, std::string& converted) {
    std::string charset = CharsetOf(contentType);
    auto starts = [&](std::string_view bom) { return b.substr(0, bom.size()) == bom; };
    if (charset == "utf-16" || charset == "utf-16le" || charset == "unicode") {
        if (starts("\xFF\xFE")) b.remove_prefix(2);
        return converted = Utf16ToUtf8(b, false);
    }
    if (charset == "utf-16be") {
        if (starts("\xFE\xFF")) b.remove_prefix(2);
        return converted = Utf16ToUtf8(b, true);
    }
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "ascii") {
        converted.clear();
        // Each byte value is taken as the code point itself, also above 0x7F under the ASCII
        // names.
        for (unsigned char c : b) AppendUtf8(converted, c);
        return converted;
    }
    // The UTF-16 marks decide only when no charset is named; a named one wins over them.
    if (charset.empty()) {
        if (starts("\xFF\xFE")) return converted = Utf16ToUtf8(b.substr(2), false);
        if (starts("\xFE\xFF")) return converted = Utf16ToUtf8(b.substr(2), true);
    }
    // Reached for UTF-8, for names not handled above and for no name at all.
    if (starts("\xEF\xBB\xBF")) b.remove_prefix(3);
    return b;
}

std::string DecodeBodyText(std::string_view body, std::optional<std::string_view> contentType) {
    std::string converted;
    std::string_view text = BodyTextView(body, contentType, converted);
    // Equal addresses mean the view covers `converted`, which can be moved out; otherwise the text
    // still lies in the caller's body and has to be copied.
    return text.data() == converted.data() ? std::move(converted) : std::string(text);
}

}  // namespace Tavro::Runtime
