#include <gtest/gtest.h>

#include "sdk/client/Configuration.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/CoreSettings.h"
#include "sdk/core/Idp.h"
#include "sdk/core/TokenData.h"
#include "sdk/core/test/CoreTestSupport.h"
#include "sdk/core/test/FakeBackend.h"

using namespace coretest;
using TavroApiClient::Idp;

namespace {

struct SocialFixture : ::testing::Test {
    TempDir dir;
    BackendScope scope;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    const std::string anonymousToken = TavroApiClient::TokenData{"anon-access", "anon-refresh"}.ToJson();
    const std::string anonymousUser = R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","username":"anon"})";
    SocialLoginRequest request{SocialLoginRequest::ProviderEnum::GOOGLE, "google-token-xyz"};

    void SetUp() override {
        TavroApiClient::ApiUtil::Init("qr1", dir.Path(), logger);
    }
    std::shared_ptr<TavroApiClient::Authentication> Auth() { return TavroApiClient::ApiUtil::Authentication(); }
    void StoreAnonymous() {
        dir.Write("tokenData.dat", anonymousToken);
        dir.Write("user.dat", anonymousUser);
    }
};

}  // namespace

TEST_F(SocialFixture, LinkReplacesCredentialsAndRestoreBringsBackTheAnonymousOnes) {
    StoreAnonymous();
    scope.backend->onLink = [](const SocialLoginRequest&) {
        auto r = FakeBackend::Registered("9a8b7c6d-0000-4000-8000-000000000001", "linked-access", "linked-refresh");
        return r;
    };
    auto user = Auth()->LinkSocialUser(request);
    EXPECT_EQ(user.Id, "9a8b7c6d-0000-4000-8000-000000000001");
    EXPECT_EQ(TavroApiClient::TokenData::FromJson(dir.Read("tokenData.dat")).AccessToken, "linked-access");
    EXPECT_EQ(dir.Read("socialProvider.dat"), "GOOGLE");
    EXPECT_EQ(dir.Read("backupTokenData.dat"), anonymousToken);
    EXPECT_EQ(dir.Read("backupUser.dat"), anonymousUser);
    // The link request went out with the token of the moment the factory was first used.
    auto link = scope.backend->CallsOf("link");
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0].config.AccessToken.value_or(""), "anon-access");
    for (auto& l : logger->lines) EXPECT_EQ(l.text.find("google-token-xyz"), std::string::npos) << l.text;

    Auth()->RestoreCredentials();
    EXPECT_EQ(dir.Read("tokenData.dat"), anonymousToken);
    EXPECT_EQ(dir.Read("user.dat"), anonymousUser);
    EXPECT_EQ(dir.Read("socialProvider.dat"), "GOOGLE");
}

TEST_F(SocialFixture, FailedLinkLeavesThePreviousCredentials) {
    StoreAnonymous();
    scope.backend->onLink = [](const SocialLoginRequest&) -> UserResponse {
        throw TavroApiClient::ApiError("Error calling LinkUser: conflict", "conflict", 409);
    };
    EXPECT_THROW(Auth()->LinkSocialUser(request), TavroApiClient::ApiError);
    EXPECT_EQ(dir.Read("tokenData.dat"), anonymousToken);
    EXPECT_EQ(dir.Read("user.dat"), anonymousUser);
    EXPECT_FALSE(dir.Exists("socialProvider.dat"));
}

// A failure after the old login was already cleared brings it back from the backups.
TEST_F(SocialFixture, LinkFailingAfterLogoutRestoresThePreviousCredentials) {
    StoreAnonymous();
    scope.backend->onLink = [](const SocialLoginRequest&) {
        auto r = FakeBackend::Registered("9a8b7c6d-0000-4000-8000-000000000001", "linked-access", "linked-refresh");
        r.User->Username = std::string("\xff");  // cannot be written as JSON: the user file write fails
        return r;
    };
    EXPECT_ANY_THROW(Auth()->LinkSocialUser(request));
    bool loggedOut = false;
    for (auto& l : logger->lines) loggedOut = loggedOut || l.text == "Saving token and user data of linked user";
    EXPECT_TRUE(loggedOut);  // the old files were gone before the failure
    EXPECT_EQ(dir.Read("tokenData.dat"), anonymousToken);
    EXPECT_EQ(dir.Read("user.dat"), anonymousUser);
    EXPECT_FALSE(dir.Exists("socialProvider.dat"));
}

TEST_F(SocialFixture, LinkWithoutStoredLoginFailsBeforeTheServer) {
    EXPECT_ANY_THROW(Auth()->LinkSocialUser(request));
    EXPECT_TRUE(scope.backend->calls.empty());
    EXPECT_THROW(Auth()->RestoreCredentials(), base::IOException);
}

TEST(IdpTest, SocialLoginUrl) {
    TavroApiClient::CoreSettings::UserServiceBaseUrl("https://users.test");
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1", "tavro", &Idp::Google),
              "https://users.test/v3/users/social-login/u1?schema=tavro&kc_idp_hint=google");
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1"), "https://users.test/v3/users/social-login/u1?schema=tavro");
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1", "myapp", &Idp::Instagram),
              "https://users.test/v3/users/social-login/u1?schema=myapp&kc_idp_hint=instagram");
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1", "", &Idp::Twitter),
              "https://users.test/v3/users/social-login/u1?schema=&kc_idp_hint=twitter");

    // Without a run setting of its own, the page lies on the user service's client base URL.
    TavroApiClient::CoreSettings::UserServiceBaseUrl("");
    Tavro::Runtime::ServiceBaseUrls::SetBaseUrl("BUserApi", "https://users.client.test/");
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1"), "https://users.client.test/v3/users/social-login/u1?schema=tavro");
    Tavro::Runtime::ServiceBaseUrls::ClearOverrides();
}

TEST(NotificationAddressTest, JoinsHostVersionTokenAndGameId) {
    TempDir dir;
    BackendScope scope;
    TavroApiClient::CoreSettings::NotificationHost("wss://notify.test:9443");
    TavroApiClient::ApiUtil::Init("qr1", dir.Path(), std::make_shared<RecordingLogger>());
    EXPECT_EQ(TavroApiClient::ApiUtil::TournamentApiWebSocketUrl(), "wss://notify.test:9443/v1.0.11/ws?token=&gameId=qr1");
    dir.Write("tokenData.dat", TavroApiClient::TokenData{"tok", "r"}.ToJson());
    EXPECT_EQ(TavroApiClient::ApiUtil::TournamentApiWebSocketUrl(), "wss://notify.test:9443/v1.0.11/ws?token=tok&gameId=qr1");
}
