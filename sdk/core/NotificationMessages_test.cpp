/*
 * Holds the written form of the records character by character, then reads hand-written JSON to
 * check name matching, wide numbers and dates. The tests need no fixture, since both directions
 * depend only on their arguments.
 */
#include <gtest/gtest.h>

#include "sdk/core/NotificationMessages.h"

using namespace TavroApiClient;

TEST(NotificationMessagesTest, CamelCaseIndentedWithStatusAsNumber) {
    auto options = IDefaults::JsonSerializerOptions();
    UserJoinedInfo joined{std::string("Spring Cup"), std::string("m-1"), MatchStatus::STARTED, std::string("u-9")};
    EXPECT_EQ(Serialize(joined, options),
              "{\n  \"tournamentName\": \"Spring Cup\",\n  \"matchId\": \"m-1\",\n  \"matchStatus\": 1,\n  \"userId\": \"u-9\"\n}");
    // The unset MatchId must still appear, as null.
    MatchFinishedInfo finished{std::nullopt, MatchStatus::FINISHED};
    EXPECT_EQ(Serialize(finished, options), "{\n  \"matchId\": null,\n  \"status\": 2\n}");
}

TEST(NotificationMessagesTest, ReadingMatchesNamesInAnyCaseAndOptionsAreIndependent) {
    auto options = IDefaults::JsonSerializerOptions();
    auto other = IDefaults::JsonSerializerOptions();
    other.PropertyNameCaseInsensitive = false;
    // Asked again after other was changed, to show that the change stayed in that one copy.
    EXPECT_TRUE(IDefaults::JsonSerializerOptions().PropertyNameCaseInsensitive);
    const std::string text = R"({"MATCHID":"m-2","Status":2})";
    auto finished = Deserialize<MatchFinishedInfo>(text, options);
    EXPECT_EQ(finished.MatchId, "m-2");
    EXPECT_EQ(finished.Status, MatchStatus::FINISHED);
    // With exact matching "MATCHID" is not "matchId", so the member counts as absent and no error
    // is raised.
    EXPECT_FALSE(Deserialize<MatchFinishedInfo>(text, other).MatchId);

    auto event = Deserialize<ServerSentEvent>(R"({"id":3,"timestamp":1714558830000,"channel":"c","message":"hi"})", options);
    EXPECT_EQ(event.Timestamp, 1714558830000);
    auto message = Deserialize<WebSocketMessage>(R"({"type":"USER_JOINED","content":{"matchId":"m"}})", options);
    EXPECT_EQ(message.Type, "USER_JOINED");
    EXPECT_EQ(message.Content["matchId"], "m");
    auto scores = Deserialize<ScoreInfoList>(
        R"({"deviceId":"d","scores":[{"score":9000000000,"rank":1,"userId":"u","createdAt":"2024-05-01T10:20:30+02:00"}]})",
        options);
    ASSERT_TRUE(scores.Scores);
    // Above the 32-bit limit of 2147483647, so a narrower read would show here.
    EXPECT_EQ((*scores.Scores)[0].Score, 9000000000);
    // The first 19 characters end at the seconds, so fraction and offset stay unchecked. The hour
    // remains 10, not the 8 it would be in UTC.
    EXPECT_EQ((*scores.Scores)[0].CreatedAt.ToString("o").substr(0, 19), "2024-05-01T10:20:30");
}
