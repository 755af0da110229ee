/*
 * Turns the notification records into JSON text and back. Writing fills a JSON object under the
 * names Name makes and prints it with Dump; reading parses the text, looks members up with Find
 * and converts them with the Read helpers. In those helpers an absent or null member gives an
 * empty or zero value, while one of the wrong kind throws FormatException. The caller's options
 * travel through each step, so a record must be read with naming options that fit those it was
 * written with.
 */
#include "sdk/core/NotificationMessages.h"

#include "base/Errors.h"
#include "base/Format.h"

namespace TavroApiClient {

namespace {

using Json = Tavro::Runtime::Json;

// Lowers the first letter only: "MatchId" becomes "matchId".
std::string Name(const char* pascal, const SerializerOptions& o) {
    std::string n = pascal;
    if (o.CamelCaseNames && !n.empty()) n[0] = base::AsciiLower(n[0]);
    return n;
}

// Gives a pointer into the object, valid only while that object lives unchanged, or null when
// nothing matches. When names match in any case, the first hit in iteration order wins, even if a
// later member matches exactly.
const Json* Find(const Json& object, const char* pascal, const SerializerOptions& o) {
    // Text that parses to an array or a number therefore yields a record of default values instead
    // of an error.
    if (!object.is_object()) return nullptr;
    const std::string wanted = Name(pascal, o);
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (key == wanted || (o.PropertyNameCaseInsensitive && base::EqualsIgnoreCase(key, wanted))) return &it.value();
    }
    return nullptr;
}

// An unset text is written as null, not left out; an empty one stays "".
Json Text(const std::optional<std::string>& s) { return s ? Json(*s) : Json(); }
std::optional<std::string> ReadText(const Json* j) {
    if (!j || j->is_null()) return std::nullopt;
    if (!j->is_string()) throw base::FormatException("Expected a JSON string.");
    return j->get<std::string>();
}
// Absent, null and a real 0 all read as 0. A number written with a fraction, even 2.0, is refused.
template <typename I>
I ReadInt(const Json* j) {
    if (!j || j->is_null()) return 0;
    if (!j->is_number_integer()) throw base::FormatException("Expected a JSON integer.");
    return j->get<I>();
}
base::DateTimeOffset ReadDate(const Json* j) {
    if (!j || j->is_null()) return {};
    // A value that is no string and a text that does not parse both leave this empty, so they
    // share one error.
    auto parsed = j->is_string() ? base::DateTimeOffset::TryParseIso8601(j->get<std::string>()) : std::nullopt;
    if (!parsed) throw base::FormatException("Expected a date-time text.");
    return *parsed;
}
std::string Dump(const Json& j, const SerializerOptions& o) { return j.dump(o.WriteIndented ? 2 : -1); }

// Returns the object rather than text, so a score can be printed alone or nested in a list.
Json ToJson(const ScoreInfo& v, const SerializerOptions& o) {
    Json j = Json::object();
    j[Name("Score", o)] = v.Score;
    j[Name("Rank", o)] = v.Rank;
    j[Name("UserId", o)] = Text(v.UserId);
    j[Name("CreatedAt", o)] = v.CreatedAt.ToString("o");
    j[Name("UpdatedAt", o)] = v.UpdatedAt.ToString("o");
    return j;
}
ScoreInfo ScoreFrom(const Json& j, const SerializerOptions& o) {
    ScoreInfo v;
    v.Score = ReadInt<std::int64_t>(Find(j, "Score", o));
    v.Rank = ReadInt<std::int32_t>(Find(j, "Rank", o));
    v.UserId = ReadText(Find(j, "UserId", o));
    v.CreatedAt = ReadDate(Find(j, "CreatedAt", o));
    v.UpdatedAt = ReadDate(Find(j, "UpdatedAt", o));
    return v;
}

}  // namespace

std::string Serialize(const WebSocketMessage& v, const SerializerOptions& o) {
    Json j = Json::object();
    j[Name("Type", o)] = Text(v.Type);
    j[Name("Content", o)] = v.Content;
    return Dump(j, o);
}
std::string Serialize(const UserJoinedInfo& v, const SerializerOptions& o) {
    Json j = Json::object();
    j[Name("TournamentName", o)] = Text(v.TournamentName);
    j[Name("MatchId", o)] = Text(v.MatchId);
    j[Name("MatchStatus", o)] = static_cast<int>(v.MatchStatus);
    j[Name("UserId", o)] = Text(v.UserId);
    return Dump(j, o);
}
std::string Serialize(const ScoreInfo& v, const SerializerOptions& o) { return Dump(ToJson(v, o), o); }
std::string Serialize(const ScoreInfoList& v, const SerializerOptions& o) {
    Json j = Json::object();
    j[Name("DeviceId", o)] = Text(v.DeviceId);
    // The model's own writer makes text, which is parsed again so that the match sits in the tree
    // as an object and not as a quoted string. Its member names come from the model and ignore
    // CamelCaseNames.
    j[Name("Match", o)] = v.Match ? Tavro::Runtime::ParseJson(Tavro::Runtime::SerializeJson(v.Match)) : Json();
    if (v.Scores) {
        Json list = Json::array();
        for (const auto& s : *v.Scores) list.push_back(ToJson(s, o));
        j[Name("Scores", o)] = list;
    } else {
        // An unset list is written as null and an empty one as [], a difference that reading
        // keeps.
        j[Name("Scores", o)] = nullptr;
    }
    return Dump(j, o);
}
std::string Serialize(const MatchFinishedInfo& v, const SerializerOptions& o) {
    Json j = Json::object();
    j[Name("MatchId", o)] = Text(v.MatchId);
    j[Name("Status", o)] = static_cast<int>(v.Status);
    return Dump(j, o);
}
std::string Serialize(const ServerSentEvent& v, const SerializerOptions& o) {
    Json j = Json::object();
    j[Name("Id", o)] = v.Id;
    j[Name("Timestamp", o)] = v.Timestamp;
    j[Name("Channel", o)] = Text(v.Channel);
    j[Name("Message", o)] = Text(v.Message);
    return Dump(j, o);
}

// The header declares only the general template, so a record type without a specialisation here
// fails at link time.
template <>
WebSocketMessage Deserialize<WebSocketMessage>(const std::string& json, const SerializerOptions& o) {
    auto j = Tavro::Runtime::ParseJson(json);
    WebSocketMessage v;
    v.Type = ReadText(Find(j, "Type", o));
    // The payload is taken over whatever its JSON kind; the caller interprets it.
    if (auto* c = Find(j, "Content", o)) v.Content = *c;
    return v;
}
template <>
UserJoinedInfo Deserialize<UserJoinedInfo>(const std::string& json, const SerializerOptions& o) {
    auto j = Tavro::Runtime::ParseJson(json);
    UserJoinedInfo v;
    v.TournamentName = ReadText(Find(j, "TournamentName", o));
    v.MatchId = ReadText(Find(j, "MatchId", o));
    // An absent status reads as 0, which is PENDING.
    v.MatchStatus = static_cast<MatchStatus>(ReadInt<int>(Find(j, "MatchStatus", o)));
    v.UserId = ReadText(Find(j, "UserId", o));
    return v;
}
template <>
ScoreInfoList Deserialize<ScoreInfoList>(const std::string& json, const SerializerOptions& o) {
    auto j = Tavro::Runtime::ParseJson(json);
    ScoreInfoList v;
    v.DeviceId = ReadText(Find(j, "DeviceId", o));
    if (auto* m = Find(j, "Match", o); m && !m->is_null()) {
        // Back to text, because the model is read by its own JSON reader, which takes a string.
        v.Match = Tavro::Runtime::DeserializeJson<std::shared_ptr<Tavro::BTournamentApi::Model::Match>>(m->dump());
    }
    if (auto* s = Find(j, "Scores", o); s && s->is_array()) {
        // Set before the loop, so [] gives an empty list; null or an absent member leaves Scores
        // unset.
        v.Scores.emplace();
        for (const auto& item : *s) v.Scores->push_back(ScoreFrom(item, o));
    }
    return v;
}
template <>
MatchFinishedInfo Deserialize<MatchFinishedInfo>(const std::string& json, const SerializerOptions& o) {
    auto j = Tavro::Runtime::ParseJson(json);
    MatchFinishedInfo v;
    v.MatchId = ReadText(Find(j, "MatchId", o));
    v.Status = static_cast<MatchStatus>(ReadInt<int>(Find(j, "Status", o)));
    return v;
}
template <>
ServerSentEvent Deserialize<ServerSentEvent>(const std::string& json, const SerializerOptions& o) {
    auto j = Tavro::Runtime::ParseJson(json);
    ServerSentEvent v;
    v.Id = ReadInt<std::int32_t>(Find(j, "Id", o));
    // Needs 64 bits: a value such as 1714558830000 is far beyond the 32-bit range.
    v.Timestamp = ReadInt<std::int64_t>(Find(j, "Timestamp", o));
    v.Channel = ReadText(Find(j, "Channel", o));
    v.Message = ReadText(Find(j, "Message", o));
    return v;
}

}  // namespace TavroApiClient
