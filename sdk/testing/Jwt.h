#pragma once
// Test support: unpadded base64url and signed-looking JSON web tokens.
#include <cstdint>
#include <string>
#include <string_view>

namespace Tavro::Testing {

inline std::string Base64Url(std::string_view bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(table[(buffer >> bits) & 63]);
        }
    }
    if (bits > 0) out.push_back(table[(buffer << (6 - bits)) & 63]);
    return out;
}

// A signed-looking token whose payload is `payloadJson`.
inline std::string MakeJwt(std::string_view payloadJson) {
    return Base64Url(R"({"alg":"RS256","typ":"JWT"})") + "." + Base64Url(payloadJson) + "." + Base64Url("sig");
}

}  // namespace Tavro::Testing
