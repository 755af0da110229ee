// The generated models on their own: full-constructor checks, JSON member
// order and omission, enumeration wire values, text forms and exact numbers.
#include <gtest/gtest.h>

#include <functional>

#include "sdk/client/Json.h"
#include "sdk/services/BAuthServer/Model/TokenResponse.h"
#include "sdk/services/BAuthServer/Model/UserRegistrationRequest.h"
#include "sdk/services/BConfigApi/Model/ProfilerLog.h"
#include "sdk/services/BLeaderboardApi/Model/AbstractApiSchema.h"
#include "sdk/services/BLeaderboardApi/Model/EnumEntriesRegion.h"
#include "sdk/services/BLevelApi/Model/ProgressLog.h"
#include "sdk/services/BProfileApi/Model/Profile.h"
#include "sdk/services/BPurchaseVerificationApi/Model/PurchaseVerificationRequest.h"
#include "sdk/services/BUserApi/Model/User.h"
#include "sdk/services/BUserApi/Model/UserTag.h"

using Tavro::Runtime::DeserializeJson;
using Tavro::Runtime::SerializeJson;
namespace LevelModel = Tavro::BLevelApi::Model;
namespace ProfileModel = Tavro::BProfileApi::Model;
namespace UserModel = Tavro::BUserApi::Model;

namespace {

// Runs the constructor call and hands back the exception's parameter name. RequireMember puts its
// whole sentence into that name, which is why the cases compare full messages. An exception of
// another type is not caught here and fails the test.
std::string NullParamOf(const std::function<void()>& make) {
    try {
        make();
    } catch (const base::ArgumentNullException& e) {
        return e.ParamName();
    }
    return "no error";
}

}  // namespace

TEST(ServiceModels, FullConstructorsReportTheFirstMissingRequiredMember) {
    using Tavro::BAuthServer::Model::TokenResponse;
    using Tavro::BAuthServer::Model::UserRegistrationRequest;
    using Tavro::BPurchaseVerificationApi::Model::PurchaseVerificationRequest;
    // The construction is wrapped in a function so that it throws inside NullParamOf and not while
    // the table is being built.
    struct Case {
        std::function<void()> make;
        const char* expected;
    };
    // Each case leaves a required member none and expects the first such member to be named. The
    // three Profile rows show the order: with nothing given displayName is reported, with "Ann" it
    // is avatarIconUrl, and with "Ann" and "u" it is data. Reordering the checks in a constructor
    // changes the reported name.
    const Case cases[] = {
        {[] { ProfileModel::Profile(); }, "displayName is a required property for Profile and cannot be null"},
        {[] { ProfileModel::Profile("Ann"); }, "avatarIconUrl is a required property for Profile and cannot be null"},
        {[] { ProfileModel::Profile("Ann", "u"); }, "data is a required property for Profile and cannot be null"},
        {[] { LevelModel::ProgressLog(1, {}, std::nullopt, "n", std::nullopt, "c"); },
         "campaign is a required property for ProgressLog and cannot be null"},
        {[] { TokenResponse(); }, "accessToken is a required property for TokenResponse and cannot be null"},
        {[] { UserRegistrationRequest(std::nullopt, std::nullopt); },
         "brand is a required property for UserRegistrationRequest and cannot be null"},
        {[] { PurchaseVerificationRequest(std::nullopt, "t", "t", 0, std::nullopt); },
         "productId is a required property for PurchaseVerificationRequest and cannot be null"},
        {[] { PurchaseVerificationRequest("p", "t", "t", 0, "EUR", 0, {}, std::nullopt); },
         "idfv is a required property for PurchaseVerificationRequest and cannot be null"},
        {[] { UserModel::User(base::Guid(), std::nullopt); }, "username is a required property for User and cannot be null"},
        {[] { UserModel::User(base::Guid(), "u", "d", "v"); }, "no error"},  // optional members are never tested
        {[] { Tavro::BConfigApi::Model::ProfilerLog(std::nullopt, 0, {}, std::nullopt); },
         "versionName is a required property for ProfilerLog and cannot be null"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after one mismatch.
    for (const auto& c : cases) EXPECT_EQ(NullParamOf(c.make), c.expected);
}

// Pins the exact JSON text, so both the member order and the set of members written are part of
// the check.
TEST(ServiceModels, EnumerationMembersAreWrittenFirstAndEmptyOptionalsLeftOut) {
    using P = LevelModel::ProgressLog;
    // The level is the constructor's first argument, yet levelType precedes it in the output. The
    // platform is none and its key is absent, not written as null.
    EXPECT_EQ(SerializeJson(P(12, P::LevelTypeEnum::TYPE5, std::nullopt, "n", "c", "h")),
              R"({"levelType":"TYPE_5","level":12,"network":"n","campaign":"c","channel":"h"})");
    // Level 0 is still written, so a zero number does not count as empty. The platform, now set,
    // joins levelType ahead of the other members.
    EXPECT_EQ(SerializeJson(P(0, P::LevelTypeEnum::TYPE1, P::PlatformEnum::IOS, "n", "c", "h")),
              R"({"levelType":"TYPE_1","platform":"IOS","level":0,"network":"n","campaign":"c","channel":"h"})");

    // A default-made Guid counts as empty for the tag's id, so the key is dropped although an
    // argument was passed.
    UserModel::UserTag zeroId(base::Guid(), "t", "c");
    EXPECT_EQ(SerializeJson(zeroId), R"({"tag":"t","company":"c"})");
    // No region is passed here, but the output carries "AE": the region has a value even when the
    // caller gives none, unlike the optional members at the end, which are left out.
    UserModel::User user(base::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e"), "u", "d", "v");
    EXPECT_EQ(SerializeJson(user),
              R"({"region":"AE","id":"0f8fad5b-d9cb-469f-a165-70867728950e","username":"u","deviceId":"d","vendorAdId":"v"})");
}

// The numeric values follow the declaration order, which is not alphabetical: BE (4) comes before
// BD (5) and PL (33) before PK (34). Sorting the enumeration would break these checks.
TEST(ServiceModels, RegionEnumKeepsTheServiceOrderAndItsOneUnderscore) {
    using R = ProfileModel::Profile::RegionEnum;
    // With 49 members counted from 0 the last value is 48, which is the number expected of OTHER
    // below.
    ASSERT_EQ(base::EnumCount<R>(), 49u);
    EXPECT_EQ(static_cast<int>(R::BE), 4);
    EXPECT_EQ(static_cast<int>(R::BD), 5);
    EXPECT_EQ(static_cast<int>(R::PL), 33);
    EXPECT_EQ(static_cast<int>(R::PK), 34);
    // GB and UK are separate members with separate values, not two names for one.
    EXPECT_EQ(static_cast<int>(R::GB), 16);
    EXPECT_EQ(static_cast<int>(R::UK), 42);
    EXPECT_EQ(static_cast<int>(R::WORLDWIDE), 45);
    EXPECT_EQ(static_cast<int>(R::OTHER), 48);
    // The single member whose wire name differs from its member name; the loop below proves that
    // the others are identical in both forms.
    EXPECT_EQ(base::EnumWireName(R::WORLDWIDE), "WORLD_WIDE");
    for (R value : base::EnumValues<R>()) {
        if (value != R::WORLDWIDE) {
            EXPECT_EQ(base::EnumWireName(value), base::EnumName(value));
        }
    }

    // Reads the wire name through the user service's model, which has a region enumeration of its
    // own, apart from the profile service's one checked above.
    auto user = DeserializeJson<std::shared_ptr<UserModel::User>>(
        R"({"region":"WORLD_WIDE","id":"0f8fad5b-d9cb-469f-a165-70867728950e","username":"u","deviceId":"d","vendorAdId":"v"})");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // the user service marks its region deprecated
    EXPECT_EQ(user->Region, UserModel::User::RegionEnum::WORLDWIDE);
#pragma GCC diagnostic pop
    // The member name without the underscore is not accepted as input. Reading matches the wire
    // name only, so the text form's "WORLDWIDE" cannot be fed back as JSON.
    EXPECT_THROW(DeserializeJson<std::shared_ptr<UserModel::User>>(
                     R"({"region":"WORLDWIDE","id":"0f8fad5b-d9cb-469f-a165-70867728950e","username":"u","deviceId":"d","vendorAdId":"v"})"),
                 Tavro::Runtime::JsonException);
}

// The text form differs from the JSON in three ways: Level comes before LevelType, enumerations
// show the member name (TYPE1, not TYPE_1), and an empty optional keeps its line with nothing
// after the colon and space.
TEST(ServiceModels, TextFormListsSchemaOrderWithMemberNames) {
    using P = LevelModel::ProgressLog;
    EXPECT_EQ(P(12, P::LevelTypeEnum::TYPE1, std::nullopt, "n", "c", "h").ToString(),
              "class ProgressLog {\n"
              "  Level: 12\n"
              "  LevelType: TYPE1\n"
              "  Platform: \n"
              "  Network: n\n"
              "  Campaign: c\n"
              "  Channel: h\n"
              "}\n");
    // The nested Profile is inserted as its own complete text form. Its lines get no extra
    // indentation, and its closing newline followed by the newline of the Profile line produces
    // the blank line in the expected text. The default-made Guid is printed in full.
    UserModel::User user(base::Guid(), "u", "d", "v", UserModel::User::RegionEnum::WORLDWIDE, std::nullopt, std::nullopt,
                         std::make_shared<UserModel::Profile>("Ann", "url"));
    EXPECT_EQ(user.ToString(),
              "class User {\n"
              "  Id: 00000000-0000-0000-0000-000000000000\n"
              "  Username: u\n"
              "  DeviceId: d\n"
              "  VendorAdId: v\n"
              "  Region: WORLDWIDE\n"
              "  Platform: \n"
              "  Game: \n"
              "  Profile: class Profile {\n"
              "  DisplayName: Ann\n"
              "  AvatarIconUrl: url\n"
              "}\n"
              "\n"
              "  GameData: \n"
              "}\n");
    // Validation yields no results, even for this user with a default-made id.
    EXPECT_TRUE(user.Validate({}).empty());
}

// ToJson indents by two spaces, whereas SerializeJson in the tests above gives compact text. The
// keys are the wire names, so the member that the constructor reports as accessToken appears as
// access_token.
TEST(ServiceModels, ToJsonIsIndentedWithExplicitWireNames) {
    Tavro::BAuthServer::Model::TokenResponse pair("a", "r");
    EXPECT_EQ(pair.ToJson(), "{\n  \"access_token\": \"a\",\n  \"refresh_token\": \"r\"\n}");
}

// The level is a 32-bit signed number. 3000000000 is above its maximum of 2147483647 and would
// wrap to -1294967296 if it were simply cut down, so the reader has to throw.
TEST(ServiceModels, IntegersOutOfRangeFailInsteadOfWrapping) {
    const char* big = R"({"levelType":"TYPE_1","level":3000000000,"network":"n","campaign":"c","channel":"h"})";
    EXPECT_THROW(DeserializeJson<std::shared_ptr<LevelModel::ProgressLog>>(big), Tavro::Runtime::JsonException);
    // The lowest 32-bit value is the boundary that must still be read, which guards against a
    // range check that is one too strict.
    const char* fits = R"({"levelType":"TYPE_1","level":-2147483648,"network":"n","campaign":"c","channel":"h"})";
    EXPECT_EQ(DeserializeJson<std::shared_ptr<LevelModel::ProgressLog>>(fits)->Level, INT32_MIN);
}

// Separates a member that is present but null from one that is absent. The reader does not apply
// the full constructor's test, so a null network is stored as none, and the member named "unknown"
// is skipped without an error.
TEST(ServiceModels, ParameterlessReaderKeepsNullRequiredTextsAsNone) {
    auto log = DeserializeJson<std::shared_ptr<LevelModel::ProgressLog>>(
        R"({"levelType":"TYPE_2","level":1,"network":null,"campaign":"c","channel":"h","unknown":[1]})");
    EXPECT_FALSE(log->Network);
    EXPECT_EQ(log->LevelType, LevelModel::ProgressLog::LevelTypeEnum::TYPE2);
    // Here level, campaign and channel are missing altogether, and the read fails instead of
    // filling in defaults.
    EXPECT_THROW(DeserializeJson<std::shared_ptr<LevelModel::ProgressLog>>(R"({"levelType":"TYPE_2","network":"n"})"),
                 Tavro::Runtime::JsonException);
}

// With no members to list, the text form is just its opening and closing lines, and the JSON is an
// empty object, not null.
TEST(ServiceModels, ModelWithoutMembersIsAnEmptyObject) {
    Tavro::BLeaderboardApi::Model::EnumEntriesRegion empty;
    EXPECT_EQ(SerializeJson(empty), "{}");
    EXPECT_EQ(empty.ToString(), "class EnumEntriesRegion {\n}\n");
    // The pointer must be set: an empty object makes a model, not an empty pointer.
    EXPECT_TRUE(DeserializeJson<std::shared_ptr<Tavro::BLeaderboardApi::Model::EnumEntriesRegion>>("{}"));
}
