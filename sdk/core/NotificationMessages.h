#pragma once
// What the tournament notification socket carries, and the JSON options the
// client core reads and writes these records with: member names in camel case,
// indented output, member names matched in any case on reading. The records
// declare no JSON names of their own, and MatchStatus travels as its number.
// Offered to callers of the client core; nothing in this tree reads the channel.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "sdk/client/Json.h"
#include "sdk/core/IDefaults.h"
#include "sdk/services/BTournamentApi/Model/Match.h"

namespace TavroApiClient {

enum class MatchStatus { PENDING = 0, STARTED = 1, FINISHED = 2 };

struct WebSocketMessage {
    std::optional<std::string> Type;
    Tavro::Runtime::Json Content;  // the payload object; null when absent
};

struct UserJoinedInfo {
    std::optional<std::string> TournamentName;
    std::optional<std::string> MatchId;
    TavroApiClient::MatchStatus MatchStatus = TavroApiClient::MatchStatus::PENDING;
    std::optional<std::string> UserId;
};

struct ScoreInfo {
    std::int64_t Score = 0;
    std::int32_t Rank = 0;
    std::optional<std::string> UserId;
    base::DateTimeOffset CreatedAt;
    base::DateTimeOffset UpdatedAt;
};

struct ScoreInfoList {
    std::optional<std::string> DeviceId;
    std::shared_ptr<Tavro::BTournamentApi::Model::Match> Match;
    std::optional<std::vector<ScoreInfo>> Scores;
};

struct MatchFinishedInfo {
    std::optional<std::string> MatchId;
    MatchStatus Status = MatchStatus::PENDING;
};

struct ServerSentEvent {
    std::int32_t Id = 0;
    std::int64_t Timestamp = 0;
    std::optional<std::string> Channel;
    std::optional<std::string> Message;
};

// Writing and reading the records with those options.
std::string Serialize(const WebSocketMessage& value, const SerializerOptions& options);
std::string Serialize(const UserJoinedInfo& value, const SerializerOptions& options);
std::string Serialize(const ScoreInfo& value, const SerializerOptions& options);
std::string Serialize(const ScoreInfoList& value, const SerializerOptions& options);
std::string Serialize(const MatchFinishedInfo& value, const SerializerOptions& options);
std::string Serialize(const ServerSentEvent& value, const SerializerOptions& options);

template <typename T>
T Deserialize(const std::string& json, const SerializerOptions& options);

}  // namespace TavroApiClient
