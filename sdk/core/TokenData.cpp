/*
 * Turns the token pair into JSON and back, and decides from a token's own claims whether it has
 * expired. DecodeJwtPayload splits the token, decodes its parts with DecodeBase64Url and parses
 * the middle one; IsExpired then compares the "exp" claim with the given time. FromJson reports
 * bad input by throwing, whereas DecodeJwtPayload answers nothing and IsExpired turns that into
 * true.
 */
#include "sdk/core/TokenData.h"

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "base/Errors.h"
#include "base/Json.h"
#include "base/Format.h"

namespace TavroApiClient {

namespace {

using base::EqualsIgnoreCase;

// The URL-safe alphabet has '-' and '_' where plain base64 has '+' and '/', so those two give -1,
// as does '='.
int Base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

std::optional<std::string> DecodeBase64Url(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // Four characters carry three bytes, so a remainder of two or three gives one or two more
    // bytes, but a single leftover character has only 6 bits and cannot form one.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int v = Base64UrlValue(c);
        if (v < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        // For "TWE" the bit count goes 6, 12, 10: the second character completes 0x4D and leaves 4
        // bits, the third completes 0x61 and leaves 2, which are dropped. Older bits shifted out
        // of the buffer have already been written.
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

// Seconds from 0001-01-01 to 9999-12-31T23:59:59, relative to the Unix epoch.
constexpr std::int64_t kMinUnixSeconds = -62135596800LL;
constexpr std::int64_t kMaxUnixSeconds = 253402300799LL;

}  // namespace

std::string TokenData::ToJson() const {
    nlohmann::ordered_json j;
    j["access_token"] = AccessToken;
    j["refresh_token"] = RefreshToken;
    return j.dump(2);
}

TokenData TokenData::FromJson(const std::string& json) {
    nlohmann::json value;
    try {
        value = base::ParseJson<nlohmann::json>(json);
    } catch (const base::JsonDepthException&) {
        throw base::FormatException("Token data nests deeper than " + std::to_string(base::kJsonMaxDepth) + " levels.");
    } catch (const base::FormatException& e) {
        // The parser's own message quotes the text it last read, which here is
        // part of a token: say only where the file broke.
        const std::string message = e.Message();
        const auto at = message.find("at line ");
        const auto end = at == std::string::npos ? at : message.find(':', at);
        const std::string where = end == std::string::npos ? "" : " (" + message.substr(at, end - at) + ")";
        throw base::FormatException("Token data is not valid JSON" + where + ".");
    }
    TokenData data;
    if (value.is_null()) return data;
    if (!value.is_object()) throw base::FormatException("Token data is not a JSON object.");
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (it.value().is_null()) continue;
        if (EqualsIgnoreCase(it.key(), "access_token")) {
            if (!it.value().is_string()) throw base::FormatException("access_token is not a string.");
            data.AccessToken = it.value().get<std::string>();
        } else if (EqualsIgnoreCase(it.key(), "refresh_token")) {
            if (!it.value().is_string()) throw base::FormatException("refresh_token is not a string.");
            data.RefreshToken = it.value().get<std::string>();
        }
    }
    return data;
}

std::optional<nlohmann::json> DecodeJwtPayload(const std::string& token) {
    auto first = token.find('.');
    if (first == std::string::npos) return std::nullopt;
    auto second = token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos) return std::nullopt;
    std::string_view view(token);
    auto header = DecodeBase64Url(view.substr(0, first));
    auto payload = DecodeBase64Url(view.substr(first + 1, second - first - 1));
    auto signature = DecodeBase64Url(view.substr(second + 1));
    // The signature must decode but may be empty; the header must have content but is not parsed.
    if (!header || !payload || !signature || header->empty() || payload->empty()) return std::nullopt;
    try {
        auto claims = base::ParseJson<nlohmann::json>(*payload);
        if (!claims.is_object()) return std::nullopt;
        return claims;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool TokenData::IsExpired(std::chrono::system_clock::time_point utcNow, const std::string& token) {
    auto claims = DecodeJwtPayload(token);
    if (!claims) return true;
    auto exp = claims->find("exp");
    if (exp == claims->end() || exp->is_null() || !exp->is_number()) return true;
    std::int64_t seconds;
    if (exp->is_number_integer()) {
        if (exp->is_number_unsigned()) {
            auto u = exp->get<std::uint64_t>();
            // Checked while still unsigned, since a value above the signed range would turn
            // negative in the cast.
            if (u > static_cast<std::uint64_t>(kMaxUnixSeconds)) return true;
            seconds = static_cast<std::int64_t>(u);
        } else {
            seconds = exp->get<std::int64_t>();
        }
    } else {
        double d = exp->get<double>();
        if (!std::isfinite(d)) return true;
        // To the nearest whole second, halves to the even neighbour.
        double rounded = std::nearbyint(d);
        // The range is tested before the cast, because converting a double that does not fit the
        // integer is undefined.
        if (rounded < static_cast<double>(kMinUnixSeconds) || rounded > static_cast<double>(kMaxUnixSeconds)) {
            return true;
        }
        seconds = static_cast<std::int64_t>(rounded);
    }
    // Keeps the product below within 64 bits: the largest value gives about 2.5e17 microseconds.
    if (seconds < kMinUnixSeconds || seconds > kMaxUnixSeconds) return true;
    // At or after the "exp" second is expired.
    auto now = std::chrono::duration_cast<std::chrono::microseconds>(utcNow.time_since_epoch()).count();
    // With an "exp" of 1700000000, the time 1699999999.999999 is not yet expired and 1700000000
    // is.
    return now >= seconds * 1000000LL;
}

}  // namespace TavroApiClient
