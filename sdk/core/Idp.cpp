/*
 * Builds the social-login address by plain text replacement. The template starts with the user
 * service's base URL from the service table, then user, schema and provider are filled in that
 * order.
 */
#include "sdk/core/Idp.h"

#include "sdk/client/ServiceTable.h"

namespace TavroApiClient {

const Idp Idp::Google("google");
const Idp Idp::Facebook("facebook");
const Idp Idp::Apple("apple");
const Idp Idp::Twitter("twitter");
const Idp Idp::Instagram("instagram");

namespace {
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a value that contains its own placeholder is
    // not replaced again and the loop ends.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}
}  // namespace

std::string Idp::SocialLoginUrl() {
    // The page lies on the user service's own host: the base URL its client uses.
    std::string base = Tavro::Runtime::ServiceBaseUrls::BaseUrl(Tavro::Runtime::ServiceTraitsOf("BUserApi"));
    while (!base.empty() && base.back() == '/') base.pop_back();
    // The base has lost its trailing slashes by now, so "host//" gives "host/v3/..." without a
    // doubled slash.
    return base + "/v3/users/social-login/{userId}?schema={schema}&kc_idp_hint={idp}";
}

std::string Idp::GetSocialLoginUrl(const std::string& userId, const std::string& schema, const Idp* idp) {
    std::string url = SocialLoginUrl();
    ReplaceAll(url, "{userId}", userId);
    ReplaceAll(url, "{schema}", schema);
    if (idp) {
        ReplaceAll(url, "{idp}", idp->_name);
    } else {
        // The ampersand goes with the parameter, so the address ends right after the schema.
        ReplaceAll(url, "&kc_idp_hint={idp}", "");
    }
    return url;
}

}  // namespace TavroApiClient
