// The tournament, leaderboard, cross-promotion, activity, ad-event,
// external-event and wallet clients against a loopback server.
#include <gtest/gtest.h>

#include "sdk/services/BActivityApi/Api/ActivityRestControllerApi.h"
#include "sdk/services/BAdEventService/Api/AdEventRestControllerApi.h"
#include "sdk/services/BCrossPromotionApi/Api/CrossPromotionRestControllerV2Api.h"
#include "sdk/services/BExternalEventApi/Api/ExternalEventRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/LeaderboardRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/RankingRestControllerApi.h"
#include "sdk/services/BLeaderboardApi/Api/ScoreRestControllerApi.h"
#include "sdk/services/BTournamentApi/Api/RegionRestControllerApi.h"
#include "sdk/services/BTournamentApi/Api/TournamentRestControllerApi.h"
#include "sdk/services/BWalletApi/Api/WalletRestControllerApi.h"
#include "sdk/services/tests/TestSupport.h"

using namespace Tavro::ServicesTest;
using Tavro::Services::JsonMap;
using Tavro::Services::JsonValue;
namespace Activity = Tavro::BActivityApi;
namespace AdEvents = Tavro::BAdEventService;
namespace Cross = Tavro::BCrossPromotionApi;
namespace External = Tavro::BExternalEventApi;
namespace Boards = Tavro::BLeaderboardApi;
namespace Tournaments = Tavro::BTournamentApi;
namespace Wallets = Tavro::BWalletApi;

namespace {
// Text form expected wherever a default-constructed Guid is sent.
const char* kZeroGuid = "00000000-0000-0000-0000-000000000000";
// A well-formed lower-case identifier, reused for boards, players and promotions alike. Both
// constants are plain character pointers, so each concatenation below needs a std::string on one
// side.
const char* kPlayer = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
}  // namespace

// Scores travel in the query of a POST, so no Content-Type goes out and the body is empty. The
// minus sign of -7 is sent unescaped. No answers are queued, so the calls depend on the server's
// unscripted reply not being treated as an error.
TEST(LeaderboardWire, ScoreSubmitPutsRegionAndValueInTheQueryWithNoBody) {
    auto server = LoopbackServer::StartHttp();
    Boards::Api::ScoreRestControllerApi api(ConfigFor<Boards::Client::Configuration>(*server));
    api.SubmitScore("TR", 42);
    api.SubmitScoreAsync("", -7).Get();
    auto requests = server->Requests();
    EXPECT_EQ(WireHeaders(requests.at(0)),
              "POST /v1/scores?region=TR&value=42\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Authorization: Bearer tok-1\n");
    EXPECT_EQ(requests.at(0).Body, "");
    EXPECT_EQ(requests.at(1).Target, "/v1/scores?region=&value=-7");
    EXPECT_STREQ(CatchApiException([&] { api.SubmitScore(std::nullopt, 1); }).what(),
                 "Missing required parameter 'region' when calling ScoreRestControllerApi->SubmitScore");
}

// Three answers feed three calls: a valid board, one whose name is null, and one without a type.
// Both defects end in a client-side 500 although the server answered 200 each time.
TEST(LeaderboardWire, LeaderboardsDecodeEnumWireValuesAndRefuseNullRequiredMembers) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(
        200, std::string(R"([{"type":"ALL_TIME","region":"WORLD_WIDE","id":")") + kPlayer + R"(","name":"Global"}])"));
    server->Enqueue(ScriptedResponse::Json(200, R"([{"type":"MONTHLY","region":"TR","id":")" + std::string(kPlayer) +
                                                    R"(","name":null}])"));
    server->Enqueue(ScriptedResponse::Json(200, R"([{"region":"TR","id":")" + std::string(kPlayer) + R"(","name":"x"}])"));
    Boards::Api::LeaderboardRestControllerApi api(ConfigFor<Boards::Client::Configuration>(*server));

    auto boards = api.AllLeaderboards();
    ASSERT_TRUE(boards && boards->size() == 1);
    // A reference into the returned list, valid as long as boards stays in scope.
    const auto& board = *boards->at(0);
    EXPECT_EQ(board.Type, Boards::Model::Leaderboard::TypeEnum::ALLTIME);
    EXPECT_EQ(board.Region, Boards::Model::Leaderboard::RegionEnum::WORLDWIDE);
    EXPECT_FALSE(board.Period);
    // The text form and the JSON form name enumerators differently: ALLTIME and WORLDWIDE here,
    // "ALL_TIME" and "WORLD_WIDE" in the serialized form below. The absent period also differs: it
    // leaves an empty "Period: " line in the text but is omitted from the JSON.
    EXPECT_EQ(board.ToString(),
              std::string("class Leaderboard {\n  Id: ") + kPlayer +
                  "\n  Name: Global\n  Type: ALLTIME\n  Region: WORLDWIDE\n  Period: \n}\n");
    EXPECT_EQ(Tavro::Runtime::SerializeJson(board),
              std::string(R"({"type":"ALL_TIME","region":"WORLD_WIDE","id":")") + kPlayer + R"(","name":"Global"})");

    auto nullName = CatchApiException([&] { api.AllLeaderboards(); });
    EXPECT_EQ(nullName.ErrorCode, 500);
    EXPECT_NE(std::string(nullName.what()).find("name is a required property for Leaderboard and cannot be null"),
              std::string::npos);
    EXPECT_EQ(CatchApiException([&] { api.AllLeaderboardsAsync().Get(); }).ErrorCode, 500);  // "type" absent
}

TEST(LeaderboardWire, PathValuesStayInTheirSegmentAndPeriodIsCheckedFirst) {
    auto server = LoopbackServer::StartHttp();
    Boards::Api::LeaderboardRestControllerApi api(ConfigFor<Boards::Client::Configuration>(*server));
    server->Enqueue(ScriptedResponse::Json(200, "[]"));
    server->Enqueue(ScriptedResponse::Json(200, "[]"));
    // The slash in "2026/12" is escaped as %2F and so stays within the last segment. In the path
    // the region comes before the period, while the method takes the period first.
    EXPECT_TRUE(api.LeaderboardByPeriodAndRegion("2026/12", "WORLD_WIDE")->empty());
    api.LeaderboardsByRegion("");
    EXPECT_EQ(server->Requests().at(0).Target, "/v1/leaderboards/region/WORLD_WIDE/period/2026%2F12");
    EXPECT_EQ(server->Requests().at(1).Target, "/v1/leaderboards/region/");
    // With both arguments missing the period is reported, so the checks follow the parameter order
    // and not the order in the path.
    EXPECT_STREQ(CatchApiException([&] { api.LeaderboardByPeriodAndRegion(std::nullopt, std::nullopt); }).what(),
                 "Missing required parameter 'period' when calling LeaderboardRestControllerApi->LeaderboardByPeriodAndRegion");
}

TEST(LeaderboardWire, RankingsSendTheRequestAndKeepSixtyFourBitValuesExact) {
    auto server = LoopbackServer::StartHttp();
    // 9007199254740993 is 2^53 + 1, the smallest positive integer that a double cannot hold.
    // Decoding through a double would give 9007199254740992, so the exact comparison below shows
    // that the value stays an integer throughout.
    server->Enqueue(ScriptedResponse::Json(
        200, std::string(R"([{"rank":1,"value":9007199254740993,"profile":{"userId":")") + kPlayer +
                 R"(","displayName":"Ann","avatarIconUrl":"","avatarIconIndex":3}}])"));
    server->Enqueue(ScriptedResponse::Json(200, R"([{"rank":1,"value":1}])"));
    Boards::Api::RankingRestControllerApi api(ConfigFor<Boards::Client::Configuration>(*server));
    // Only the region is set. The other three members keep their default of 0 and are still
    // written to the body, so a server cannot tell an unset size from a size of 0.
    auto request = std::make_shared<Boards::Model::RankingRequest>(Boards::Model::RankingRequest::RegionEnum::GB);

    auto rankings = api.TopRankings(request);

    ASSERT_TRUE(rankings && rankings->size() == 1);
    EXPECT_EQ(rankings->at(0)->Value, 9007199254740993LL);
    EXPECT_EQ(rankings->at(0)->Profile->DisplayName, "Ann");
    auto sent = server->Requests().at(0);
    EXPECT_EQ(sent.Target, "/v1/rankings/top");
    EXPECT_EQ(sent.Body, R"({"region":"GB","referenceRank":0,"threshold":0,"size":0})");
    // Reads the second queued answer, whose ranking has no profile. The message names both the
    // member and the model, which helps to locate the fault in a nested answer.
    auto noProfile = CatchApiException([&] { api.NeighborRankings(request); });
    EXPECT_EQ(noProfile.ErrorCode, 500);
    EXPECT_NE(std::string(noProfile.what()).find("profile is a required property for Ranking"), std::string::npos);
}

TEST(TournamentWire, RegionListIsPublicWhileTournamentCallsCarryKeyAndToken) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"(["EU","WORLD_WIDE"])"));
    server->Enqueue(ScriptedResponse::Json(200, "[]"));
    // Both clients share this configuration, which holds a key and a token. The bare headers of
    // the region request therefore come from what that operation declares and not from a lack of
    // credentials.
    auto config = ConfigFor<Tournaments::Client::Configuration>(*server);
    Tournaments::Api::RegionRestControllerApi regions(config);
    Tournaments::Api::TournamentRestControllerApi tournaments(config);

    auto list = regions.Regions();
    auto all = tournaments.Tournaments();

    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (std::vector<std::string>{"EU", "WORLD_WIDE"}));
    ASSERT_TRUE(all);
    EXPECT_TRUE(all->empty());
    auto requests = server->Requests();
    EXPECT_EQ(WireHeaders(requests.at(0)), "GET /regions\nAccept: application/json\n");
    EXPECT_EQ(WireHeaders(requests.at(1)),
              "GET /v1/tournaments\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Authorization: Bearer tok-1\n");
}

// The three calls take the three answers in turn. The player answer shows that user and match may
// be null. The leave answer has a member no model knows and must not cause an error. The match
// answer lacks its status and fails.
TEST(TournamentWire, GuidsGoLowerCaseIntoPathAndQuery) {
    auto server = LoopbackServer::StartHttp();
    const std::string player = std::string(R"({"status":"ACTIVE","id":")") + kPlayer +
                               R"(","score":-5,"user":null,"match":null})";
    server->Enqueue(ScriptedResponse::Json(200, player));
    server->Enqueue(ScriptedResponse::Json(200, R"({"ignored":true})"));
    server->Enqueue(ScriptedResponse::Json(200, R"({"id":")" + std::string(kZeroGuid) + R"(","name":null,"dateRange":null})"));
    Tournaments::Api::TournamentRestControllerApi api(ConfigFor<Tournaments::Client::Configuration>(*server));
    // Parsed from upper case; the expected targets use lower case, so the output is normalised and
    // does not echo the input.
    auto id = base::Guid::Parse("7C9E6679-7425-40DE-944B-E07FC1F90AE7");

    auto scored = api.SubmitScore(id, -5);
    api.LeaveTournament(id);
    auto e = CatchApiException([&] { api.Match(base::Guid()); });  // "status" is required

    ASSERT_TRUE(scored);
    EXPECT_EQ(scored->Score, -5);
    EXPECT_EQ(scored->Status, Tournaments::Model::Player::StatusEnum::ACTIVE);
    EXPECT_EQ(e.ErrorCode, 500);
    auto requests = server->Requests();
    EXPECT_EQ(WireHeaders(requests.at(0)),
              std::string("POST /v1/tournaments/submit-score?player=") + kPlayer +
                  "&score=-5\n"
                  "Accept: application/json\n"
                  "X-GAME-ID: game-7 \n"
                  "Authorization: Bearer tok-1\n");
    EXPECT_EQ(requests.at(0).Body, "");
    // Leaving changes server state, yet it is sent as a GET with the identifier in the path.
    EXPECT_EQ(requests.at(1).Method, "GET");
    EXPECT_EQ(requests.at(1).Target, std::string("/v1/tournaments/leave/") + kPlayer);
    EXPECT_EQ(requests.at(2).Target, std::string("/v1/tournaments/match/") + kZeroGuid);
}

// Works on the JSON functions directly and needs no server. It checks both directions: day names
// become numbers when read, and return as the same names in the same order when written.
TEST(TournamentWire, WeekdaysOfATournamentCountFromOne) {
    auto tournament = Tavro::Runtime::DeserializeJson<std::shared_ptr<Tournaments::Model::Tournament>>(
        std::string(R"({"region":"WORLD_WIDE","matchType":"TIME_BASED","scoreSubmissionType":"TEAM_BASED","id":")") + kPlayer +
        R"(","name":"Cup","eventDays":["MONDAY","SUNDAY"],"eventDuration":60,"matchDuration":10,"dateRange":null})");
    using T = Tournaments::Model::Tournament;
    ASSERT_TRUE(tournament->EventDays);
    // The casts are deliberate: comparing with MONDAY and SUNDAY by name would pass whatever their
    // numbers are. Here Monday must be 1 and Sunday 7, so a numbering from 0 fails, as would one
    // that starts the week on Sunday.
    EXPECT_EQ(*tournament->EventDays, (std::vector<T::EventDaysEnum>{static_cast<T::EventDaysEnum>(1),
                                                                      static_cast<T::EventDaysEnum>(7)}));
    EXPECT_EQ(tournament->Region, T::RegionEnum::WORLDWIDE);
    EXPECT_EQ(tournament->MatchType, T::MatchTypeEnum::TIMEBASED);
    EXPECT_NE(Tavro::Runtime::SerializeJson(*tournament).find(R"("eventDays":["MONDAY","SUNDAY"])"), std::string::npos);
}

// The five answers belong, in order, to the delete, the update, the bare read, the single value
// and the missing value. Entry keys such as "GoldCoins" are the player's data and keep their
// capitals, unlike model members, whose wire names are fixed.
TEST(WalletWire, KeysAreEscapedInThePathAndEntryKeysTravelUnchanged) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"data":{"GoldCoins":5},"version":3})"));
    server->Enqueue(ScriptedResponse::Json(200, R"({"data":{"GoldCoins":7,"Bag":{"Items":[1,"x",true,null]}}})"));
    server->Enqueue(ScriptedResponse::Json(200, R"({"data":{"Inner":1}})"));
    server->Enqueue(ScriptedResponse::Json(200, R"({"Items":[1.5,{"A":null}]})"));
    server->Enqueue(ScriptedResponse::Json(200, "null"));
    Wallets::Api::WalletRestControllerApi api(ConfigFor<Wallets::Client::Configuration>(*server));

    auto afterDelete = api.DeleteValue("a/b c");
    JsonMap<JsonValue> entries;
    // Insertion order matters: the expected body has GoldCoins before Bag, so the map keeps the
    // order in which keys were added. A map sorted by key would put Bag first and fail the
    // comparison.
    entries["GoldCoins"] = 7;
    entries["Bag"] = JsonValue::parse(R"({"Items":[1,"x",true,null]})");
    auto afterUpdate = api.UpdateData(entries);
    auto bare = api.GetData();
    // The value comes back as generic JSON with no wrapper, here an object whose array mixes a
    // fraction and a nested null.
    auto value = api.GetValue("Bag");
    // The answer is the JSON text null. It is returned as a null value and not reported as an
    // error, so a caller has to test the result before using it.
    auto none = api.GetValueAsync("missing").Get();

    auto requests = server->Requests();
    EXPECT_EQ(WireHeaders(requests.at(0)),
              "DELETE /v1/wallets/a%2Fb%20c\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Authorization: Bearer tok-1\n");
    EXPECT_EQ(requests.at(1).Method, "PUT");
    EXPECT_EQ(requests.at(1).Target, "/v1/wallets");
    EXPECT_EQ(requests.at(1).Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(requests.at(1).Body, R"({"GoldCoins":7,"Bag":{"Items":[1,"x",true,null]}})");
    // Guards both levels, the wallet pointer and its optional data, before the entry is read.
    ASSERT_TRUE(afterDelete && afterDelete->Data);
    EXPECT_EQ(afterDelete->Data->at("GoldCoins"), 5);
    ASSERT_TRUE(afterUpdate && afterUpdate->Data);
    EXPECT_EQ(Tavro::Runtime::DumpJson(afterUpdate->Data->at("Bag")), R"({"Items":[1,"x",true,null]})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->size(), 1u);
    EXPECT_TRUE(bare->contains("data"));  // the bare map is read as it comes, not unwrapped
    EXPECT_EQ(Tavro::Runtime::DumpJson(value), R"({"Items":[1.5,{"A":null}]})");
    EXPECT_TRUE(none.is_null());
    EXPECT_STREQ(CatchApiException([&] { api.UpdateData(std::nullopt); }).what(),
                 "Missing required parameter 'requestBody' when calling WalletRestControllerApi->UpdateData");
}

// Saving an event signs in with a username and password instead of the bearer token. The two are
// joined by a colon and encoded in Base64, so "user" and "pass" become "user:pass" and then
// "dXNlcjpwYXNz". With neither set, no Authorization header goes out, and the configured bearer
// token does not take its place.
TEST(ExternalEventWire, SaveUsesBasicAuthorizationOnlyFromTheConfiguredCredentials) {
    auto server = LoopbackServer::StartHttp();
    auto config = ConfigFor<External::Client::Configuration>(*server);
    JsonMap<JsonValue> data;
    data["score"] = 12;
    // The first identifier becomes gameId and the second userId in the body checked after the
    // loop.
    auto event = std::make_shared<External::Model::ExternalEventRequest>(base::Guid(), base::Guid::Parse(kPlayer), "android", data);
    struct Case {
        std::optional<std::string> user, password;
        std::optional<std::string> authorization;
    };
    const Case cases[] = {
        {"user", "pass", "Basic dXNlcjpwYXNz"},
        {"", "pass", "Basic OnBhc3M="},
        {std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The shared configuration is changed before each client is built from it. All rows use
        // one server, so the loop looks at the newest request with back().
        config->Username(c.user);
        config->Password(c.password);
        External::Api::ExternalEventRestControllerApi api(config);
        server->Enqueue(ScriptedResponse::Json(200, R"({"success":true,"message":"ok"})"));
        auto status = api.Save("my platform", event);
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->Success);
        auto request = server->Requests().back();
        EXPECT_EQ(request.Target, "/v1/events/my%20platform");
        // Both sides are optional, so the row without credentials compares equal only if the
        // header is really absent; an empty header value would fail.
        EXPECT_EQ(request.Header("Authorization"), c.authorization);
        EXPECT_FALSE(request.Header("X-GAME-ID"));  // the key is configured, but Save declares Basic alone
    }
    EXPECT_EQ(server->Requests().at(0).Body,
              std::string(R"({"gameId":")") + kZeroGuid + R"(","userId":")" + kPlayer +
                  R"(","mobilePlatform":"android","data":{"score":12}})");

    // Listing declares key and Bearer like the other services.
    server->Enqueue(ScriptedResponse::Json(200, "[]"));
    // By now the last row has cleared the username and password. The same configuration yields a
    // bearer header and the game id here, so the scheme is chosen for each operation and not for
    // the client as a whole.
    External::Api::ExternalEventRestControllerApi lister(config);
    lister.FindExternalEvents("");
    auto list = server->Requests().back();
    EXPECT_EQ(list.Target, "/v1/events/");
    EXPECT_EQ(list.Header("Authorization"), "Bearer tok-1");
    EXPECT_EQ(list.Header("X-GAME-ID"), "game-7 ");
}

// The save itself succeeded with a 200, but an answer without its message cannot be decoded and
// surfaces as a 500. A caller must not take that code as proof that the event was not stored.
TEST(ExternalEventWire, StatusWithoutMessageFailsToDecode) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"success":true})"));
    External::Api::ExternalEventRestControllerApi api(ConfigFor<External::Client::Configuration>(*server));
    auto event = std::make_shared<External::Model::ExternalEventRequest>(base::Guid(), base::Guid(), "ios",
                                                                         JsonMap<JsonValue>{});
    EXPECT_EQ(CatchApiException([&] { api.SaveAsync("p", event).Get(); }).ErrorCode, 500);
}

TEST(AdEventWire, SaveGoesBelowTheAdEventsPathWithExactDecimals) {
    EXPECT_TRUE(AdEvents::Client::Configuration().BasePath().value_or("").ends_with("/ad-events"));

    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"saved":1})"));
    auto config = ConfigFor<AdEvents::Client::Configuration>(*server);
    // The default base path of this service ends in "/ad-events", as checked above. Replacing it
    // with the loopback address drops that suffix, so it is added back; the operation itself
    // contributes just "/v1".
    config->BasePath(server->BaseUrl() + "/ad-events");
    AdEvents::Api::AdEventRestControllerApi api(config);
    // The two amounts are parsed from text so that they never pass through a double: 0.015 and
    // 1.25 must appear digit for digit in the body. The two empty braces are default date values,
    // written as "0001-01-01T00:00:00" and not left out.
    AdEvents::Model::AdEvent event(3, "max", "rewarded", base::Decimal::Parse("0.015"), "USD", "unity", {}, {}, 12, "shop", 1,
                                   "TR", "cmp-1", 2, base::Decimal::Parse("1.25"), 0, "unit-9");

    auto answer = api.Save(std::make_shared<AdEvents::Model::AdEvent>(event));

    EXPECT_EQ(answer, R"({"saved":1})");  // the answer text as received
    auto request = server->Requests().at(0);
    EXPECT_EQ(request.Target, "/ad-events/v1");
    EXPECT_EQ(request.Header("X-GAME-ID"), "game-7 ");
    // Here the body follows the constructor's argument order from session to adUnitId, unlike the
    // models whose enumerations come first.
    EXPECT_EQ(request.Body,
              R"({"session":3,"mediationName":"max","adType":"rewarded","revenue":0.015,"currency":"USD","networkName":"unity",)"
              R"("adLoadTime":"0001-01-01T00:00:00","adWatchTime":"0001-01-01T00:00:00","timeSinceLastLoadedAd":12,)"
              R"("adPlacement":"shop","campaignType":1,"country":"TR","cmp":"cmp-1","att":2,"adLoadedRevenue":1.25,)"
              R"("adUnitIdIndex":0,"adUnitId":"unit-9"})");
}

// The constructor checks its texts in order and throws at the first one missing. The default
// constructor fails at mediationName, so an event cannot be created empty and filled in later. In
// the second case every text but the last is present, which shows that the checks reach adUnitId.
TEST(AdEventWire, ConstructorStopsAtTheFirstMissingText) {
    auto param = [](auto&& make) {
        try {
            make();
        } catch (const base::ArgumentNullException& e) {
            return e.ParamName();
        }
        return std::string("none");
    };
    // ParamName() holds the full sentence here and not a bare parameter name, so code that matches
    // on the name has to expect this form.
    EXPECT_EQ(param([] { AdEvents::Model::AdEvent(); }), "mediationName is a required property for AdEvent and cannot be null");
    EXPECT_EQ(param([] {
                  AdEvents::Model::AdEvent(0, "m", "a", {}, "c", "n", {}, {}, 0, "p", 0, "co", "cmp", 0, {}, 0, std::nullopt);
              }),
              "adUnitId is a required property for AdEvent and cannot be null");
}

// Listening returns a decoded object from one JSON answer, not an open event stream, and its
// Accept header asks for JSON alone. The device identifier "dev ice/1" stays in one segment as
// "dev%20ice%2F1". Launch is a PUT with an empty body and therefore has no Content-Type.
TEST(CrossPromotionWire, OperationsWithoutBodiesSendNoContentTypeAndListenAcceptsJsonOnly) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, R"({"timeout":30000})"));
    server->Enqueue(ScriptedResponse::Json(200, "{}"));
    Cross::Api::CrossPromotionRestControllerV2Api api(ConfigFor<Cross::Client::Configuration>(*server));

    auto emitter = api.ListenEvents("dev ice/1");
    api.Launch();
    auto requests = server->Requests();

    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->Timeout, 30000);
    EXPECT_EQ(WireHeaders(requests.at(0)),
              "GET /v2/cross-promotions/listen/dev%20ice%2F1\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Authorization: Bearer tok-1\n");
    EXPECT_EQ(WireHeaders(requests.at(1)),
              "PUT /v2/cross-promotions/launch\n"
              "Accept: application/json\n"
              "X-GAME-ID: game-7 \n"
              "Authorization: Bearer tok-1\n");
    EXPECT_EQ(requests.at(1).Body, "");
    EXPECT_STREQ(CatchApiException([&] { api.ListenEventsAsync(std::nullopt).Get(); }).what(),
                 "Missing required parameter 'deviceId' when calling CrossPromotionRestControllerV2Api->ListenEvents");
}

TEST(CrossPromotionWire, PromotionsFailToDecodeOnANullNestedModelOrUnknownType) {
    const std::string game = std::string(R"({"id":")") + kPlayer + R"(","name":"g","description":"d"})";
    // Takes the shard member as ready-made JSON with its leading comma, so a test can supply a
    // number, a null or nothing at all.
    auto userWith = [](const std::string& shard) {
        return std::string(R"({"region":"UK","id":")") + kPlayer +
               R"(","username":"u","deviceId":"d","vendorAdId":"v","game":"g",)"
               R"("profile":{"displayName":"","avatarIconUrl":""},"gameData":{})" + shard + "}";
    };
    // Status, source and user are inserted as raw JSON, which is why a string status brings its
    // own quotes and a bare null can be passed. The type is quoted by this function, so it can be
    // wrong but not null.
    auto promotion = [&](const std::string& status, const std::string& type, const std::string& source,
                         const std::string& user) {
        return R"({"status":)" + status + R"(,"type":")" + type + R"(","id":")" + kPlayer + R"(","source":)" + source +
               R"(,"game":)" + game + R"(,"user":)" + user + "}";
    };
    // The valid user has shard 0. Zero has to be accepted while null and absence are refused, so a
    // reader that fills in 0 for a missing number would fail the last two broken cases.
    const std::string user = userWith(R"(,"shard":0)");
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, promotion(R"("LAUNCHED")", "TYPE_1", game, user)));
    // Each of these breaks one reading rule; a required member must be present and not null, also a value member.
    const std::string broken[] = {
        promotion(R"("LAUNCHED")", "TYPE_1", "null", user),                      // null nested model
        promotion(R"("LAUNCHED")", "TYPE_3", game, user),                        // no such type
        promotion("null", "TYPE_1", game, user),                                  // null enumeration
        promotion(R"("LAUNCHED")", "TYPE_1", game, userWith(R"(,"shard":null)")),  // null number, nested
        promotion(R"("LAUNCHED")", "TYPE_1", game, userWith("")),                 // absent number, nested
    };
    for (const auto& body : broken) server->Enqueue(ScriptedResponse::Json(200, body));
    Cross::Api::CrossPromotionRestControllerV2Api api(ConfigFor<Cross::Client::Configuration>(*server));

    // The good answer is queued first and uses the same builders as the broken ones, which shows
    // that each later failure comes from its single altered part. The Guid passed in does not
    // select the answer; the queue order does.
    auto good = api.Award(base::Guid());
    for (const auto& body : broken) EXPECT_EQ(CatchApiException([&] { api.Award(base::Guid()); }).ErrorCode, 500) << body;

    ASSERT_TRUE(good);
    EXPECT_EQ(good->Type, Cross::Model::CrossPromotion::TypeEnum::TYPE1);
    EXPECT_EQ(good->User->Region, Cross::Model::User::RegionEnum::UK);
    // The user JSON contains no platform, and that is accepted: this member is optional, unlike
    // region and shard.
    EXPECT_FALSE(good->User->Platform);
    EXPECT_EQ(server->Requests().at(0).Target, std::string("/v2/cross-promotions/award?game=") + kZeroGuid);
    EXPECT_FALSE(server->Requests().at(0).Header("Content-Type"));
}

// The two methods take the same arguments and differ in the path, "/v1.0.8/activities" against
// "/v2/activities". The "1" in Create1 marks the second operation and not a version, so a caller
// who mixes them up reaches the other endpoint without any error.
TEST(ActivityWire, VersionTwoTwinsSendTheSameQueryToTheirOwnPath) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Text(200, ""));
    server->Enqueue(ScriptedResponse::Text(200, "\"done\""));
    Activity::Api::ActivityRestControllerApi api(ConfigFor<Activity::Client::Configuration>(*server));
    EXPECT_EQ(api.Create("DIRECT_LAUNCH", ""), "");
    EXPECT_EQ(api.Create1Async("DIRECT_LAUNCH", "").Get(), "\"done\"");
    EXPECT_EQ(server->Requests().at(0).Target, "/v1.0.8/activities?name=DIRECT_LAUNCH&data=");
    EXPECT_EQ(server->Requests().at(1).Target, "/v2/activities?name=DIRECT_LAUNCH&data=");
    // Two arguments are missing and the error names deviceId; the one that is present, "d", does
    // not affect which is reported.
    EXPECT_STREQ(CatchApiException([&] { api.Save(std::nullopt, std::nullopt, "d"); }).what(),
                 "Missing required parameter 'deviceId' when calling ActivityRestControllerApi->Save");
}
