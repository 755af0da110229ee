#pragma once
// Identity providers of the social-login page and the page's address. Offered
// to callers of the client core; the game opens no social-login page.
#include <optional>
#include <string>

namespace TavroApiClient {

class Idp {
public:
    static const Idp Google;
    static const Idp Facebook;
    static const Idp Apple;
    static const Idp Twitter;
    static const Idp Instagram;

    // The user service's base URL followed by the page's path template.
    static std::string SocialLoginUrl();
    // Values go in as they are, without escaping; without a provider the hint is left out.
    static std::string GetSocialLoginUrl(const std::string& userId, const std::string& schema = "tavro",
                                         const Idp* idp = nullptr);
    const std::string& Name() const { return _name; }

private:
    explicit Idp(std::string name) : _name(std::move(name)) {}
    std::string _name;
};

}  // namespace TavroApiClient
