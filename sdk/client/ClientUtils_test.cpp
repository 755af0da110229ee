// Parameter texts, content negotiation and file-name cleaning.
#include <gtest/gtest.h>

#include <sstream>

#include "sdk/client/namespaces/BAuthServer.h"
#include "sdk/client/namespaces/BLevelApi.h"

using namespace Tavro::Runtime;
using Utils = Tavro::BAuthServer::Client::ClientUtils;
namespace Auth = Tavro::BAuthServer::Client;

namespace {
// Stands in for an SDK enum in the tests below; the value 7 used there matches none of its
// enumerators.
enum class Region { AE = 0, WORLDWIDE = 1, PLAIN = 2 };
constexpr auto EnumNames(Region) {
    // WORLDWIDE's row carries a second text, and the test expects that one, "WORLD_WIDE", as its
    // parameter text; a row with one text yields that text.
    return base::EnumNameTable<Region, 3>{{{{Region::AE, "AE"}, {Region::WORLDWIDE, "WORLDWIDE", "WORLD_WIDE"}, {Region::PLAIN, "PLAIN"}}}};
}
// Has no EnumNames overload, so the conversion falls back to the underlying number.
enum class Unnamed { First = 0 };
struct WithText {
    std::string ToString() const { return "class WithText {\n}\n"; }
};
}  // namespace

TEST(ParameterToString, InvariantTexts) {
    auto g1 = base::Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    auto g2 = base::Guid::Parse("7c9e6679-7425-40de-944b-e07fc1f90ae7");
    EXPECT_EQ(Utils::ParameterToString(std::optional<std::string>()), "");
    EXPECT_EQ(Utils::ParameterToString(true), "true");
    EXPECT_EQ(Utils::ParameterToString(false), "false");
    EXPECT_EQ(Utils::ParameterToString(-42), "-42");
    // This is 2^53 + 1, which a double cannot hold; a conversion passing through double would
    // print 9007199254740992 and fail here.
    EXPECT_EQ(Utils::ParameterToString(std::int64_t{9007199254740993}), "9007199254740993");
    EXPECT_EQ(Utils::ParameterToString(0.5), "0.5");
    EXPECT_EQ(Utils::ParameterToString(base::Decimal::Parse("0.015")), "0.015");
    // The GUID was parsed from upper-case digits, so this pins the output to lower case.
    EXPECT_EQ(Utils::ParameterToString(g1), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(Utils::ParameterToString(std::vector<base::Guid>{g1, g2}),
              "0f8fad5b-d9cb-469f-a165-70867728950e,7c9e6679-7425-40de-944b-e07fc1f90ae7");
    EXPECT_EQ(Utils::ParameterToString(std::vector<std::string>{}), "");
    EXPECT_EQ(Utils::ParameterToString(Region::WORLDWIDE), "WORLD_WIDE");
    EXPECT_EQ(Utils::ParameterToString(Region::PLAIN), "PLAIN");
    // A value without a row in the name table is written as its number rather than failing.
    EXPECT_EQ(Utils::ParameterToString(static_cast<Region>(7)), "7");
    EXPECT_EQ(Utils::ParameterToString(Unnamed::First), "0");
    EXPECT_EQ(Utils::ParameterToString(std::make_shared<WithText>()), "class WithText {\n}\n");
    EXPECT_EQ(Utils::ParameterToString(std::string("a b")), "a b");
}

TEST(ParameterToString, DatesUseTheGivenOrTheProcessWideFormat) {
    base::DateTime utc(2024, 3, 5, 7, 8, 9, base::DateTimeKind::Utc);
    base::DateTime plain(2024, 3, 5, 7, 8, 9);
    // The kind decides the suffix: Utc adds Z, while the same clock time without a kind has none.
    EXPECT_EQ(Utils::ParameterToString(utc), "2024-03-05T07:08:09.0000000Z");
    EXPECT_EQ(Utils::ParameterToString(plain), "2024-03-05T07:08:09.0000000");
    // The offset is in minutes: -150 is two and a half hours behind UTC, hence -02:30.
    EXPECT_EQ(Utils::ParameterToString(base::DateTimeOffset(plain, -150)), "2024-03-05T07:08:09.0000000-02:30");
    auto custom = std::make_shared<Auth::Configuration>();
    custom->DateTimeFormat("yyyy/MM/dd");
    EXPECT_EQ(Utils::ParameterToString(utc, custom), "2024/03/05");
    // Without a configuration the namespace's own process-wide default decides.
    auto before = Auth::GlobalConfiguration::Instance();
    // Changes state shared by the whole process, so the previous instance is saved first and put
    // back at the end; otherwise later tests would format dates as yyyy/MM/dd.
    Auth::GlobalConfiguration::Instance(custom);
    EXPECT_EQ(Utils::ParameterToString(utc), "2024/03/05");
    // Each service tag owns a separate default instance, so the swap made for BAuthServer must not
    // show here.
    EXPECT_EQ(Tavro::BLevelApi::Client::ClientUtils::ParameterToString(utc), "2024-03-05T07:08:09.0000000Z");
    Auth::GlobalConfiguration::Instance(before);
}

TEST(ParameterToMultiMap, CollectionFormats) {
    // Flattens the multimap into key/value pairs, one per stored value, so that a joined value and
    // repeated values under one key compare differently.
    auto pairs = [](const Multimap<std::string, std::string>& m) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& [k, values] : m)
            for (auto& v : *values) out.emplace_back(k, v);
        return out;
    };
    using P = std::vector<std::pair<std::string, std::string>>;
    std::vector<std::string> xy{"x", "y"};
    std::map<std::string, int> a1{{"a", 1}};
    EXPECT_EQ(pairs(Utils::ParameterToMultiMap("", "tag", xy)), (P{{"tag", "x,y"}}));
    EXPECT_EQ(pairs(Utils::ParameterToMultiMap("multi", "tag", xy)), (P{{"tag", "x"}, {"tag", "y"}}));
    // With deepObject the parameter name wraps each map key; without it, as in the next check,
    // "filter" is dropped and the map's own key becomes the parameter name.
    EXPECT_EQ(pairs(Utils::ParameterToMultiMap("deepObject", "filter", a1)), (P{{"filter[a]", "1"}}));
    EXPECT_EQ(pairs(Utils::ParameterToMultiMap("", "filter", a1)), (P{{"a", "1"}}));
    EXPECT_EQ(pairs(Utils::ParameterToMultiMap("", "level", 3)), (P{{"level", "3"}}));
}

TEST(ContentNegotiation, JsonMimeTable) {
    // The edges of the match: case, a parameter after the semicolon and trailing blanks are
    // accepted, as is a +json suffix, whereas a leading blank or a longer subtype such as jsonp is
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"application/json", true},          {"APPLICATION/JSON", true},  {"application/json; charset=utf-8", true},
        {"application/problem+json", true},  {"application/json-patch+json", true}, {"application/json  ", true},
        {"text/json", false},                {"application/jsonp", false},          {" application/json", false},
        {"multipart/form-data", false},      {"", false},                           {"   ", false},
    };
    for (auto& [mime, expected] : cases) EXPECT_EQ(Utils::IsJsonMime(mime), expected) << mime;
}

TEST(ContentNegotiation, SelectHeaders) {
    EXPECT_FALSE(Utils::SelectHeaderContentType({}));
    EXPECT_EQ(Utils::SelectHeaderContentType({"multipart/form-data", "application/octet-stream"}), "multipart/form-data");
    // A JSON type wins even when it comes second; with no JSON type in the list, the first entry
    // is taken.
    EXPECT_EQ(Utils::SelectHeaderContentType({"text/plain", "application/vnd.api+json"}), "application/vnd.api+json");
    EXPECT_FALSE(Utils::SelectHeaderAccept({}));
    // The result is the lower-case constant, not the caller's spelling, and the other types are
    // dropped; without JSON all the types are joined by commas.
    EXPECT_EQ(Utils::SelectHeaderAccept({"Application/JSON", "text/event-stream"}), "application/json");
    EXPECT_EQ(Utils::SelectHeaderAccept({"text/plain", "text/csv"}), "text/plain,text/csv");
}

TEST(ClientUtilsMisc, SanitizeBase64AndBytes) {
    EXPECT_EQ(Utils::SanitizeFilename("dir/sub\\file.bin"), "file.bin");
    EXPECT_EQ(Utils::SanitizeFilename("report.pdf"), "report.pdf");
    // Nothing follows the last separator, so the cleaned name is empty.
    EXPECT_EQ(Utils::SanitizeFilename("folder/"), "");
    const std::pair<const char*, const char*> b64[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
                                                        {"user:pässword", "dXNlcjpww6Rzc3dvcmQ="}};
    // The last case relies on UTF-8: "ä" takes two bytes, making 14 in all, which encode to 20
    // characters with one padding sign.
    for (auto& [in, out] : b64) EXPECT_EQ(Utils::Base64Encode(in), out);
    // The explicit length keeps the embedded NUL; built from the bare literal, the string would
    // end after "abc". Taking one byte leaves six.
    std::istringstream in(std::string("abc\0def", 7));
    in.get();
    EXPECT_EQ(Utils::ReadAsBytes(in).size(), 6u);  // from the current position on
}
