#pragma once
// The stored token pair and the expiry test of one token.
#include <chrono>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace TavroApiClient {

class TokenData {
public:
    std::string AccessToken;
    std::string RefreshToken;

    // The file form: indented, "access_token" then "refresh_token", no final line feed.
    std::string ToJson() const;
    // Member names match in any letter case; "null" gives an empty pair. Throws on bad JSON.
    static TokenData FromJson(const std::string& json);

    // Whether `token` has expired at `utcNow`: expired from its "exp" second on;
    // a token that cannot be read, or has no numeric "exp", counts as expired.
    static bool IsExpired(std::chrono::system_clock::time_point utcNow, const std::string& token);
};

// The payload claims of a JSON Web Token, read without checking its signature.
// Nothing when the token is not three base64url parts with a JSON object in the middle.
std::optional<nlohmann::json> DecodeJwtPayload(const std::string& token);

}  // namespace TavroApiClient
