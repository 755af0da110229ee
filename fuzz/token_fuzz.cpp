// The stored token pair as "tokenData.dat" holds it, and the expiry of the
// tokens in it: a file reads as a pair, or fails with a message that quotes
// none of it (it holds tokens); a pair read writes back as itself; and any
// token, or any text as a token's claims, has an expiry answer, never a throw.
#include <chrono>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "fuzz/FuzzCheck.h"
#include "sdk/core/TokenData.h"
#include "sdk/testing/Jwt.h"

namespace {

using TavroApiClient::TokenData;

bool QuotesNothing(std::string_view message) {
    return message.starts_with("Token data is not valid JSON (at byte ") || message == "Token data is not a JSON object." ||
           message == "Token data holds a number out of range." ||
           message == "access_token is not a string." || message == "refresh_token is not a string.";
}

void CheckExpiry(const std::string& token) {
    for (auto at : {std::chrono::system_clock::time_point{}, std::chrono::system_clock::time_point::max(),
                    std::chrono::system_clock::time_point::min()})
        (void)TokenData::IsExpired(at, token);
    (void)TavroApiClient::DecodeJwtPayload(token);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(fuzz::Text(data, size));
    try {
        const TokenData pair = TokenData::FromJson(text);
        const TokenData again = TokenData::FromJson(pair.ToJson());
        FUZZ_CHECK(again.AccessToken == pair.AccessToken && again.RefreshToken == pair.RefreshToken);
        CheckExpiry(pair.AccessToken);
        CheckExpiry(pair.RefreshToken);
    } catch (const base::FormatException& e) {
        FUZZ_CHECK(QuotesNothing(e.what()));
    }
    // The text as a token's claims.
    CheckExpiry(Tavro::Testing::MakeJwt(text));
    return 0;
}
