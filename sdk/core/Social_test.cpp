/*
 * Checks how a stored anonymous login is swapped for a social one and brought back, and how the
 * social login and notification addresses are put together. The fixture only runs Init, so a case
 * decides itself whether a login is on disk by calling StoreAnonymous. A link asks the server
 * first, using the old token, and only then replaces the files, keeping the old ones as backups.
 * The cases stop it at different points and compare the files with the exact text stored before.
 * The address tests need no login, and change the context's settings between calls.
 */
#include <gtest/gtest.h>

#include "sdk/client/Configuration.h"
#include "sdk/core/ApiUtil.h"
#include "sdk/core/Idp.h"
#include "sdk/core/TokenData.h"
#include "engine/Settings.h"
#include "sdk/core/test/FakeHost.h"

using namespace Tavro::Api::Core::Testing;
using TavroApiClient::Idp;

namespace {

using Tavro::BAuthServer::Model::SocialLoginRequest;

struct SocialFixture : ::testing::Test {
    TempDir dir;
    TestCore core{dir.Path()};
    FakeBackend& backend = *core.backend;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    // The exact file texts are kept, so a restore can be compared byte for byte and not just by
    // its parsed values.
    const std::string anonymousToken = TavroApiClient::TokenData{"anon-access", "anon-refresh"}.ToJson();
    const std::string anonymousUser = R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","username":"anon"})";
    std::shared_ptr<SocialLoginRequest> request =
        std::make_shared<SocialLoginRequest>(SocialLoginRequest::ProviderEnum::GOOGLE, "google-token-xyz");

    // Init must come before Auth(), which hands out the Authentication that ApiUtil holds.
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
    backend.On("POST /v1/social/link-user", [](const Exchange&) {
        return Answer::Json(200, UserResponseBody("9a8b7c6d-0000-4000-8000-000000000001", "linked-access", "linked-refresh"));
    });
    auto user = Auth()->LinkSocialUser(request);
    EXPECT_EQ(user.Id.ToString(), "9a8b7c6d-0000-4000-8000-000000000001");
    EXPECT_EQ(TavroApiClient::TokenData::FromJson(dir.Read("tokenData.dat")).AccessToken, "linked-access");
    EXPECT_EQ(dir.Read("socialProvider.dat"), "GOOGLE");
    // After a link the live files hold the new login and the backups hold the old one unchanged.
    EXPECT_EQ(dir.Read("backupTokenData.dat"), anonymousToken);
    EXPECT_EQ(dir.Read("backupUser.dat"), anonymousUser);
    auto link = backend.RequestsTo("POST", "/v1/social/link-user");
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0].body, R"({"provider":"GOOGLE","token":"google-token-xyz"})");
    // The link is sent under the anonymous token, since the stored token is replaced only once the
    // server has answered.
    EXPECT_EQ(link[0].Header("Authorization").value_or(""), "Bearer anon-access");
    EXPECT_EQ(link[0].Header("X-GAME-ID").value_or(""), "qr1 ");
    // The provider's token is a credential: it belongs in the request body and in no log line of
    // any level.
    for (auto& l : logger->lines) EXPECT_EQ(l.text.find("google-token-xyz"), std::string::npos) << l.text;

    // Restoring brings back the token and user files only. The provider file isn't part of it and
    // still says GOOGLE.
    Auth()->RestoreCredentials();
    EXPECT_EQ(dir.Read("tokenData.dat"), anonymousToken);
    EXPECT_EQ(dir.Read("user.dat"), anonymousUser);
    EXPECT_EQ(dir.Read("socialProvider.dat"), "GOOGLE");
}

// The server refuses before any file is touched, so the old login stays and no provider file
// appears.
TEST_F(SocialFixture, FailedLinkLeavesThePreviousCredentials) {
    StoreAnonymous();
    backend.On("POST /v1/social/link-user", Reject(409, "conflict"));
    EXPECT_THROW(Auth()->LinkSocialUser(request), Tavro::Runtime::ApiException);
    EXPECT_EQ(dir.Read("tokenData.dat"), anonymousToken);
    EXPECT_EQ(dir.Read("user.dat"), anonymousUser);
    EXPECT_FALSE(dir.Exists("socialProvider.dat"));
}

// A failure after the old login was already cleared brings it back from the backups.
TEST_F(SocialFixture, LinkFailingAfterLogoutRestoresThePreviousCredentials) {
    StoreAnonymous();
    // The provider file cannot be written: a folder stands in its place.
    std::filesystem::create_directory(dir.File("socialProvider.dat"));
    backend.On("POST /v1/social/link-user", [](const Exchange&) {
        return Answer::Json(200, UserResponseBody("9a8b7c6d-0000-4000-8000-000000000001", "linked-access", "linked-refresh"));
    });
    EXPECT_THROW(Auth()->LinkSocialUser(request), base::IOException);
    // This log line serves as a marker. Without it the test could pass because the link failed
    // early, with the old files never cleared and nothing to restore.
    bool loggedOut = false;
    for (auto& l : logger->lines) loggedOut = loggedOut || l.text == "Saving token and user data of linked user";
    EXPECT_TRUE(loggedOut);  // the old files were gone before the failure
    EXPECT_EQ(dir.Read("tokenData.dat"), anonymousToken);
    EXPECT_EQ(dir.Read("user.dat"), anonymousUser);
    EXPECT_FALSE(std::filesystem::is_regular_file(dir.File("socialProvider.dat")));
}

TEST_F(SocialFixture, LinkWithoutStoredLoginFailsBeforeTheServer) {
    // The exception type is left open here. What counts is that the link stops before a request is
    // made.
    EXPECT_ANY_THROW(Auth()->LinkSocialUser(request));
    EXPECT_TRUE(backend.Requests().empty());
    // With no backups on disk there is nothing to copy back, and that is an error, not a silent
    // no-op.
    EXPECT_THROW(Auth()->RestoreCredentials(), base::IOException);
}

TEST(IdpTest, SocialLoginUrlLiesOnTheUserServicesBaseUrl) {
    TempDir dir;
    TestCore core{dir.Path()};
    engine::Settings settings;
    settings.serviceUrls["user"] = "https://users.test";
    core.context.ApplySettings(settings);
    // The provider is passed by pointer. Leaving it out, as in the next call, drops the
    // kc_idp_hint parameter, and the schema then falls back to tavro.
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1", "tavro", &Idp::Google),
              "https://users.test/v3/users/social-login/u1?schema=tavro&kc_idp_hint=google");
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1"), "https://users.test/v3/users/social-login/u1?schema=tavro");
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1", "myapp", &Idp::Instagram),
              "https://users.test/v3/users/social-login/u1?schema=myapp&kc_idp_hint=instagram");
    // An empty schema is passed on as it is. The default applies only when the argument is left
    // out.
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1", "", &Idp::Twitter),
              "https://users.test/v3/users/social-login/u1?schema=&kc_idp_hint=twitter");

    // A base address ending in a slash must not give a double slash before v3. New settings also
    // take effect on the next call.
    settings.serviceUrls["user"] = "https://users.client.test/";
    core.context.ApplySettings(settings);
    EXPECT_EQ(Idp::GetSocialLoginUrl("u1"), "https://users.client.test/v3/users/social-login/u1?schema=tavro");
}

TEST(NotificationAddressTest, JoinsHostVersionTokenAndGameId) {
    TempDir dir;
    TestCore core{dir.Path()};
    engine::Settings settings;
    settings.notificationHost = "wss://notify.test:9443";
    core.context.ApplySettings(settings);
    TavroApiClient::ApiUtil::Init("qr1", dir.Path(), std::make_shared<RecordingLogger>());
    // With no stored login the token parameter stays in the address, but empty.
    EXPECT_EQ(TavroApiClient::ApiUtil::TournamentApiWebSocketUrl(), "wss://notify.test:9443/v1.0.11/ws?token=&gameId=qr1");
    // Init isn't run again, so the second address shows that the token is read from the file at
    // each call.
    dir.Write("tokenData.dat", TavroApiClient::TokenData{"tok", "r"}.ToJson());
    EXPECT_EQ(TavroApiClient::ApiUtil::TournamentApiWebSocketUrl(), "wss://notify.test:9443/v1.0.11/ws?token=tok&gameId=qr1");
}
