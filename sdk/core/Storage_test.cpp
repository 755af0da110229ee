/*
 * Checks the file layer that keeps tokens and user data on disk, and the two managers that read
 * and write through it. Both managers share one FileStorage and one recording logger, so cases can
 * compare what is on disk with what was logged. A typical case plants a file, calls a manager,
 * then checks the result, the log lines and whether the file is still there. Damaged or missing
 * files must lead to a logged-out state or a default user instead of an exception, and the log
 * must not quote their content. Only the refresh cases reach the fake backend.
 */
#include <gtest/gtest.h>

#include "sdk/core/FileStorage.h"
#include "sdk/core/TokenManager.h"
#include "sdk/core/UserManager.h"
#include "sdk/core/test/FakeHost.h"

using namespace Tavro::Api::Core::Testing;
using AuthClient::FileStorage;
using AuthClient::TokenManager;
using AuthClient::UserManager;
using TavroApiClient::TokenData;

namespace {

using Tavro::BAuthServer::Model::User;

// The managers use storage and logger when they are constructed, so those two must stay declared
// above them.
struct StorageFixture : ::testing::Test {
    TempDir dir;
    TestCore core{dir.Path()};
    FakeBackend& backend = *core.backend;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::shared_ptr<FileStorage> storage = std::make_shared<FileStorage>(dir.Path(), logger);
    // The token client is handed over as a function that builds it from the context's clients, not
    // as a finished object.
    TokenManager tokens{storage, logger, [this] {
                            return core.context.Clients()->BuildDefault<Tavro::BAuthServer::Api::TokenControllerApi>();
                        }};
    UserManager users{storage, logger};
};

}  // namespace

TEST(FileStorageTest, RefusesMissingOrBlankFolders) {
    auto logger = std::make_shared<RecordingLogger>();
    try {
        // A folder name of blanks is treated like an empty one. It gets a different exception from
        // a well-formed path that doesn't exist.
        FileStorage s("  ", logger);
        FAIL();
    } catch (const base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Data directory cannot be null or empty.");
        EXPECT_EQ(e.ParamName(), "dataDirectory");
    }
    try {
        FileStorage s("/nonexistent/sdkcore-none", logger);
        FAIL();
    } catch (const AuthClient::DirectoryNotFoundException& e) {
        EXPECT_STREQ(e.what(), "The specified data directory does not exist: /nonexistent/sdkcore-none");
    }
}

TEST_F(StorageFixture, WritesOwnerOnlyFilesLeavesTheFoldersModesAndNoTemporaries) {
    ::chmod(dir.Path().c_str(), 0755);
    FileStorage again(dir.Path(), logger);
    EXPECT_EQ(dir.Mode(), 0755) << "a folder that exists keeps its modes";
    // The second write must replace the first one's content, not add to it.
    again.WriteData("a.dat", "first");
    again.WriteData("a.dat", "second");
    EXPECT_EQ(dir.Read("a.dat"), "second");
    EXPECT_EQ(dir.Mode("a.dat"), 0600);
    // A copy must be as private as the file it came from, readable and writable by the owner
    // alone.
    again.Copy("a.dat", "b.dat");
    EXPECT_EQ(dir.Mode("b.dat"), 0600);
    // Counts everything in the folder. Two files were made, so a third entry would be a temporary
    // left behind by a write or a copy.
    int entries = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
}

TEST_F(StorageFixture, ReadDeleteCopyEdges) {
    // A missing file is an ordinary case: reading gives an empty string, deleting does nothing,
    // and neither writes a log line.
    EXPECT_EQ(storage->ReadData("missing.dat"), "");
    storage->DeleteFile("missing.dat");
    EXPECT_TRUE(logger->lines.empty());

    // A folder under the file's name makes the read fail for real. The result is still an empty
    // string, but now with one error line, which is how the two cases can be told apart.
    std::filesystem::create_directory(dir.File("dir.dat"));
    EXPECT_EQ(storage->ReadData("dir.dat"), "");
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_EQ(logger->lines[0].level, "Error");
    EXPECT_EQ(logger->lines[0].text.rfind("Error reading file dir.dat: ", 0), 0u);

    storage->WriteData("src.dat", "new");
    storage->WriteData("dst.dat", "old");
    storage->Copy("src.dat", "dst.dat");
    EXPECT_EQ(dir.Read("dst.dat"), "new");
    // Unlike a read, a copy from a missing file throws.
    EXPECT_THROW(storage->Copy("none.dat", "dst.dat"), AuthClient::FileNotFoundException);
    // File names must stay inside the data folder, so one that climbs out of it is refused.
    EXPECT_THROW(storage->WriteData("../escape.dat", "x"), base::ArgumentException);
}

TEST_F(StorageFixture, TokenFileIsByteExactAndReadsBackCaseInsensitively) {
    tokens.SaveTokenResponse(Tavro::BAuthServer::Model::TokenResponse("a\"b", "r1"));
    // The file is indented by two spaces and has no newline at its end. The quote inside the token
    // has to be escaped, or the file couldn't be read back.
    EXPECT_EQ(dir.Read("tokenData.dat"), "{\n  \"access_token\": \"a\\\"b\",\n  \"refresh_token\": \"r1\"\n}");
    EXPECT_EQ(logger->lines.back().text, "TokenData is persisted successfully.");

    // Key names match in any letter case, a null token reads as an empty string, and unknown keys
    // are ignored.
    dir.Write("tokenData.dat", R"({"ACCESS_TOKEN":"x","Refresh_Token":null,"other":1})");
    EXPECT_EQ(tokens.AccessToken(), "x");
    EXPECT_EQ(tokens.TokenData().RefreshToken, "");
}

TEST_F(StorageFixture, TokenFileEdgeCases) {
    // With no file there is no login. The token counts as expired and nothing is logged, since
    // this is the state of a fresh install.
    EXPECT_FALSE(tokens.IsAuthenticated());
    EXPECT_TRUE(tokens.IsTokenExpired());
    EXPECT_TRUE(logger->lines.empty());

    // A file holding just null is valid JSON without data, so it is treated like a missing file
    // and not reported.
    dir.Write("tokenData.dat", "null");
    EXPECT_FALSE(tokens.IsAuthenticated());
    EXPECT_TRUE(logger->lines.empty());

    // No refresh token is stored here. A missing one counts as expired, while the access token
    // alone is enough to be authenticated.
    dir.Write("tokenData.dat", R"({"access_token":")" + ValidJwt() + R"("})");
    EXPECT_TRUE(tokens.IsAuthenticated());
    EXPECT_FALSE(tokens.IsTokenExpired());
    EXPECT_TRUE(tokens.IsRefreshTokenExpired());

    dir.Write("tokenData.dat", "{not json");
    EXPECT_FALSE(tokens.IsAuthenticated());
    ASSERT_FALSE(logger->lines.empty());
    EXPECT_EQ(logger->lines.back().text.rfind("Failed to deserialize token data: ", 0), 0u);
    // Reading doesn't delete or rewrite a file it can't parse.
    EXPECT_EQ(dir.Read("tokenData.dat"), "{not json");

    // A file cut inside a token: the log line names no part of it.
    logger->lines.clear();
    dir.Write("tokenData.dat", R"({"access_token":"eyJsecretpart)");
    EXPECT_FALSE(tokens.IsAuthenticated());
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_EQ(logger->lines[0].text.rfind("Failed to deserialize token data: ", 0), 0u);
    // The planted text is 30 characters long, 17 up to the opening quote of the value and 13 of
    // token, so the parser gives up at column 31, just past the end.
    EXPECT_EQ(logger->lines[0].text, "Failed to deserialize token data: Token data is not valid JSON (at line 1, column 31).");

    // Nested far past what any walk of the value could take: refused while it is parsed.
    logger->lines.clear();
    dir.Write("tokenData.dat", std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_FALSE(tokens.IsAuthenticated());
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_EQ(logger->lines[0].text, "Failed to deserialize token data: Token data nests deeper than 64 levels.");
}

TEST(TokenExpiryTest, ReadsExpClaimWithoutSignature) {
    using std::chrono::seconds;
    // A fixed current time, so that the cases can sit exactly one second before, on and after it.
    const auto at = std::chrono::system_clock::time_point(seconds(1700000000));
    // A token whose exp can't be read as a usable number counts as expired. The string
    // "1800000000" does too, although as a number it would lie in the future. The doubtful cases
    // thus lead to a refresh instead of a request with a bad token.
    struct Case {
        std::string token;
        bool expired;
    } cases[] = {
        {MakeJwt(R"({"exp":1700000001})"), false},
        {MakeJwt(R"({"exp":1700000000})"), true},  // expired from its own second on
        {MakeJwt(R"({"exp":1699999999})"), true},
        {MakeJwt(R"({"exp":1700000000.5})"), true},   // halves go to the even second
        {MakeJwt(R"({"exp":1700000001.5})"), false},  // -> ...002
        {MakeJwt(R"({"exp":"1800000000"})"), true},
        {MakeJwt(R"({"exp":null})"), true},
        {MakeJwt(R"({"sub":"x"})"), true},
        {MakeJwt(R"({"exp":1e300})"), true},
        {MakeJwt(R"([1,2])"), true},
        {"not-a-jwt", true},
        {"a.b", true},
        {Base64Url("{}") + "." + "%%%" + "." + Base64Url("s"), true},
        {"", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TokenManager::IsTokenExpired(at, c.token), c.expired) << c.token;
    }
}

TEST_F(StorageFixture, RefreshReplacesTokensAndSendsTheStoredRefreshToken) {
    dir.Write("tokenData.dat", TokenData{ExpiredJwt(), "refresh-1"}.ToJson());
    tokens.EnsureValidToken().Get();
    auto refresh = backend.RequestsTo("POST", "/token/refresh");
    ASSERT_EQ(refresh.size(), 1u);
    // The refresh token travels in the query. The request carries no game id and no Authorization
    // header, as the access token it would hold has already expired.
    EXPECT_EQ(refresh[0].target, "/token/refresh?refreshToken=refresh-1");
    EXPECT_FALSE(refresh[0].Header("X-GAME-ID"));
    EXPECT_FALSE(refresh[0].Header("Authorization"));
    EXPECT_EQ(tokens.AccessToken(), "new-access");
    EXPECT_EQ(logger->lines.front().text, "Access Token expired, refreshing...");
}

// A 400 or 401 means the server has refused the refresh token, so keeping it is pointless. A 503,
// 408, 429 or a lost connection says nothing about the token, and dropping it would log the user
// out over a passing fault.
TEST_F(StorageFixture, RefreshFailureDropsTokensOnlyWhenRejected) {
    struct Case {
        int status;  // 0: transport failure
        bool kept;
    } cases[] = {{401, false}, {400, false}, {503, true}, {0, true}, {408, true}, {429, true}};
    for (const auto& c : cases) {
        const std::string stored = TokenData{ExpiredJwt(), "refresh-1"}.ToJson();
        // Stored again in each round, because the rounds that end in a rejection delete the file.
        dir.Write("tokenData.dat", stored);
        logger->lines.clear();
        backend.On("POST /token/refresh", [&](const Exchange&) {
            if (c.status == 0) return Answer::Failure(base::IOException("Couldn't connect to server"));
            return Answer::Json(c.status, R"({"error":"nope"})");
        });
        EXPECT_ANY_THROW(tokens.EnsureValidToken().Get());
        EXPECT_EQ(dir.Exists("tokenData.dat"), c.kept) << c.status;
        // One line announces the refresh, one reports its failure and one comes from
        // EnsureValidToken, which logs the error and throws it on.
        ASSERT_EQ(logger->lines.size(), 3u);
        EXPECT_EQ(logger->lines[1].text.rfind("Failed to refresh tokens: ", 0), 0u);
        EXPECT_EQ(logger->lines[2].text.rfind("Failed to ensure valid token: ", 0), 0u);
    }
}

TEST_F(StorageFixture, UndecodableTokenWithoutRefreshTokenIsDropped) {
    // A token that can't be decoded counts as expired, so a refresh is due, but there is nothing
    // to refresh with. The tokens are dropped without asking the server.
    dir.Write("tokenData.dat", TokenData{"opaque", ""}.ToJson());
    try {
        tokens.EnsureValidToken().Get();
        FAIL();
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No refresh token available");
    }
    // One line fewer than in a refused refresh: the refresh is never attempted, so its own failure
    // line is missing.
    ASSERT_EQ(logger->lines.size(), 2u);
    EXPECT_EQ(logger->lines[1].text, "Failed to ensure valid token: No refresh token available");
    EXPECT_FALSE(dir.Exists("tokenData.dat"));
    EXPECT_TRUE(backend.Requests().empty());
}

TEST_F(StorageFixture, UserFileIsCompactJsonAndReadsBack) {
    User u(base::Guid::Parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301"), "rider", "dev", "");
    // A field without a value is left out of the file altogether and reads back as unset, not as
    // an empty string.
    u.VendorAdId.reset();
    users.SaveUser(u);
    EXPECT_EQ(dir.Read("user.dat"), R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","username":"rider","deviceId":"dev"})");
    EXPECT_TRUE(users.HasUser());
    auto back = users.CurrentUser();
    EXPECT_EQ(back.Username, "rider");
    EXPECT_FALSE(back.VendorAdId);
}

TEST_F(StorageFixture, UnreadableUserGivesTheDefaultUserWithItsLine) {
    // The causes differ only in their log line and its level; the caller gets the same default
    // user each time. No content means no file at all.
    struct Case {
        std::optional<std::string> content;
        std::string level;
        std::string prefix;
    } cases[] = {
        {std::nullopt, "Info", "User data not found, returning default user."},
        {"null", "Warning", "Deserialized user is null, returning default user."},
        {"{{", "Error", "Failed to deserialize user data: "},
        {R"({"id":"not-a-guid"})", "Error", "Failed to deserialize user data: "},
        {R"({"username":)" + std::string(100000, '[') + std::string(100000, ']') + "}", "Error",
         "Failed to deserialize user data: The JSON document nests arrays and objects deeper than 64 levels."},
    };
    for (const auto& c : cases) {
        // Clears the previous round's file, which the case without content depends on.
        std::filesystem::remove(dir.File("user.dat"));
        if (c.content) dir.Write("user.dat", *c.content);
        logger->lines.clear();
        auto user = users.CurrentUser();
        EXPECT_EQ(user.Id.ToString(), "00000000-0000-0000-0000-000000000000");
        EXPECT_EQ(user.Username, "username");
        EXPECT_EQ(user.DeviceId, "user-device-id");
        EXPECT_EQ(user.VendorAdId, "user-vendor-ad-id");
        ASSERT_EQ(logger->lines.size(), 1u);
        EXPECT_EQ(logger->lines[0].level, c.level);
        EXPECT_EQ(logger->lines[0].text.rfind(c.prefix, 0), 0u) << logger->lines[0].text;
    }
    // The line never quotes the file: it holds the device and ad ids.
    dir.Write("user.dat", R"({"deviceId":"device-secret-123","vendorAdId":"ad-secret-456")");
    logger->lines.clear();
    users.CurrentUser();
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_EQ(logger->lines[0].text, "Failed to deserialize user data: the file is not valid JSON.");
    // The file parses, but its id is the one the default user has, so it doesn't count as a stored
    // user.
    dir.Write("user.dat", R"({"id":"00000000-0000-0000-0000-000000000000","username":"x"})");
    EXPECT_FALSE(users.HasUser());
}

TEST_F(StorageFixture, SocialProviderIsCaseSensitive) {
    dir.Write("socialProvider.dat", "APPLE");
    EXPECT_EQ(users.GetSocialProvider(), UserManager::Provider::APPLE);
    // Names must match in exact case, yet a number is accepted as the enum's value, so "1" gives
    // FACEBOOK.
    dir.Write("socialProvider.dat", "1");
    EXPECT_EQ(users.GetSocialProvider(), UserManager::Provider::FACEBOOK);
    dir.Write("socialProvider.dat", "apple");
    EXPECT_FALSE(users.GetSocialProvider());
    // Only the lower-case name is reported. The two accepted values before it must not log
    // anything.
    ASSERT_EQ(logger->lines.size(), 1u);
    EXPECT_EQ(logger->lines[0].level, "Warning");
    EXPECT_EQ(logger->lines[0].text.rfind("Unexpected error getting user data: ", 0), 0u);

    users.SaveUserWithSocialProvider(User(base::Guid::Parse("3f2504e0-4f89-11d3-9a0c-0305e82c3301"), "u", "d", "v"),
                                     UserManager::Provider::FACEBOOK);
    EXPECT_EQ(dir.Read("socialProvider.dat"), "FACEBOOK");
    // Clearing the user removes the provider file along with it, so no provider outlives its user.
    users.ClearUserData();
    EXPECT_FALSE(dir.Exists("user.dat"));
    EXPECT_FALSE(dir.Exists("socialProvider.dat"));
}

TEST_F(StorageFixture, TemporariesLeftByAKillAreRemovedAtStartAndWhenTheLoginIsCleared) {
    // A temporary is named after its target, followed by .tmp and any ending. Two of these belong
    // to the token manager and two to the user manager.
    const std::vector<std::string> leftovers = {"tokenData.dat.tmp1234.7", "backupTokenData.dat.tmpAB", "user.dat.tmp99.1",
                                                "socialProvider.dat.tmpX"};
    auto plant = [&] {
        for (const auto& name : leftovers) dir.Write(name, R"({"access_token":"secret"})");
    };
    auto remaining = [&] {
        std::vector<std::string> names;
        for (const auto& name : leftovers)
            if (dir.Exists(name)) names.push_back(name);
        return names;
    };
    dir.Write("other.dat.tmp1", "not ours");
    plant();
    {
        // The fixture's managers were built before the files were planted, so fresh ones are
        // needed to see the cleanup that runs on construction. The empty client function is fine,
        // as no refresh takes place.
        TokenManager atStart{storage, logger, {}};
        UserManager usersAtStart{storage, logger};
    }
    EXPECT_EQ(remaining(), std::vector<std::string>{});
    plant();
    tokens.ClearTokens();
    // Each manager removes only the temporaries of its own files, so clearing the tokens leaves
    // the user's two in place.
    EXPECT_EQ(remaining(), (std::vector<std::string>{"user.dat.tmp99.1", "socialProvider.dat.tmpX"}));
    users.ClearUserData();
    EXPECT_EQ(remaining(), std::vector<std::string>{});
    // A temporary of a file that neither manager owns must survive all the cleanups.
    EXPECT_TRUE(dir.Exists("other.dat.tmp1"));
}
