/*
 * Creates, reads and prints identifiers as sixteen bytes kept in text order, so the first two
 * digits are byte 0. TryParse does the reading and Parse only turns its empty result into an
 * exception. All four forms that ToString writes can be read back.
 */
#include "base/Guid.h"

#include <mutex>
#include <random>

#include "base/Errors.h"

namespace base {

namespace {
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Guid Guid::NewGuid() {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    std::array<std::uint8_t, 16> bytes{};
    {
        // The engine is shared by every thread and is not thread-safe, so both draws happen under
        // the lock.
        std::lock_guard lock(mutex);
        std::uint64_t a = engine(), b = engine();
        for (int i = 0; i < 8; ++i) {
            bytes[i] = static_cast<std::uint8_t>(a >> (i * 8));
            bytes[8 + i] = static_cast<std::uint8_t>(b >> (i * 8));
        }
    }
    // The upper four bits become the version, 4, and the top two bits of byte 8 become the
    // variant, binary 10. For example 0xAB turns into 0x4B here, and 0xFF into 0xBF below.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    // Brackets are accepted only in matching pairs around the hyphenated form; 32 bare digits in
    // braces are 34 characters and get refused.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
        text = text.substr(1, 36);
    std::string digits;
    if (text.size() == 36) {
        for (std::size_t i = 0; i < 36; ++i) {
            bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            // Rejects both a missing hyphen and a misplaced one, which leaves exactly 32
            // characters for the digit loop.
            if (dash != (text[i] == '-')) return std::nullopt;
            if (!dash) digits += text[i];
        }
    } else if (text.size() == 32) {
        digits = std::string(text);
    } else {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t i = 0; i < 16; ++i) {
        int hi = HexValue(digits[2 * i]), lo = HexValue(digits[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    auto g = TryParse(text);
    if (!g) throw FormatException("Unrecognized Guid format.");
    return *g;
}

std::string Guid::ToString(std::string_view format) const {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // An unknown format falls through to the plain hyphenated form.
    bool dashes = format != "N" && format != "n";
    for (std::size_t i = 0; i < 16; ++i) {
        if (dashes && (i == 4 || i == 6 || i == 8 || i == 10)) out += '-';
        out += hex[_bytes[i] >> 4];
        out += hex[_bytes[i] & 0x0F];
    }
    if (format == "B" || format == "b") return "{" + out + "}";
    if (format == "P" || format == "p") return "(" + out + ")";
    return out;
}

}  // namespace base
