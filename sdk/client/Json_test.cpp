// The model codec and CustomJsonCodec's decoding rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sdk/client/namespaces/BProfileApi.h"

using namespace Tavro::Runtime;

namespace {

// Checks how C++ models turn into JSON and back, and how CustomJsonCodec turns HTTP responses into
// typed results. Progress and Profile are sample models whose JsonDescription tells the codec the
// wire names, the order and which members are required. The model tests call SerializeJson and
// DeserializeJson directly, while the codec tests build a message with Response and decode it by
// the requested type. Failures are part of the contract here, so many cases pin down which
// exception type comes out.
struct Progress {
    enum class LevelTypeEnum { TYPE1 = 0, TYPE2 = 1 };
    friend constexpr auto EnumNames(LevelTypeEnum) {
        using E = LevelTypeEnum;
        // Each row pairs the enumerator with its C++ name and then its wire text, so TYPE1 travels
        // as "TYPE_1". A text found in neither row, such as "TYPE3", must fail to read.
        return base::EnumNameTable<E, 2>{{{{E::TYPE1, "TYPE1", "TYPE_1"}, {E::TYPE2, "TYPE2", "TYPE_2"}}}};
    }
    std::optional<LevelTypeEnum> LevelType;
    int Level = 0;
    std::optional<std::string> Network;
    std::string Campaign;
    // Price and Id are not wrapped in std::optional, so their default values count as absent and
    // an optional member leaves them out when written.
    base::Decimal Price;
    base::Guid Id;
    std::optional<std::vector<std::string>> Tags;
    static const ModelDescription<Progress>& JsonDescription() {
        // Built once, on the first call, and returned by reference afterwards. The order of this
        // list is the order of the members in the written JSON, so moving an entry changes the
        // expected texts below.
        static const ModelDescription<Progress> d(
            "Progress", {OptionalMember("levelType", &Progress::LevelType), RequiredMember("level", &Progress::Level),
                         OptionalMember("network", &Progress::Network), RequiredMember("campaign", &Progress::Campaign),
                         OptionalMember("price", &Progress::Price), OptionalMember("id", &Progress::Id),
                         OptionalMember("tags", &Progress::Tags)});
        return d;
    }
};

// DisplayName and AvatarIconUrl can hold no value in C++ yet are required on the wire. That lets
// one model show both an explicit null being written and a null being refused on reading.
struct Profile {
    std::optional<std::string> DisplayName;
    std::optional<std::string> AvatarIconUrl;
    int Score = 0;
    static const ModelDescription<Profile>& JsonDescription() {
        // JsonConstructor::Full selects the reader that reports a missing or null required member
        // as base::ArgumentNullException. Progress leaves this argument out and gets JsonException
        // for a missing "level".
        static const ModelDescription<Profile> d(
            "Profile",
            {RequiredMember("displayName", &Profile::DisplayName), RequiredMember("avatarIconUrl", &Profile::AvatarIconUrl),
             OptionalMember("score", &Profile::Score)},
            JsonConstructor::Full);
        return d;
    }
};

JsonSerializerSettings WithoutNulls() {
    JsonSerializerSettings s;
    s.IgnoreNullValues = true;
    return s;
}

// Builds a response with a buffered body. The given headers land on the content, not on the
// message itself, so a test that needs a message header has to push it into Headers afterwards.
std::shared_ptr<HttpResponseMessage> Response(std::string body, HeaderList contentHeaders = {}) {
    auto r = std::make_shared<HttpResponseMessage>();
    r->Content = std::make_shared<HttpContent>();
    r->Content->Body = std::move(body);
    r->Content->Headers = std::move(contentHeaders);
    return r;
}

}  // namespace

TEST(CamelCase, Table) {
    // A leading run of capitals is lowered, except that a capital followed by a small letter
    // starts the next word and stays. In "URLValue" the V is followed by "a", giving "urlValue";
    // in "AB C" the B is followed by a space and is lowered too, giving "ab C".
    const std::pair<const char*, const char*> cases[] = {{"Name", "name"},         {"ID", "id"},     {"URLValue", "urlValue"},
                                                         {"IOStream", "ioStream"}, {"ABc", "aBc"},  {"AB C", "ab C"},
                                                         {"userId", "userId"},     {"", ""},        {"X", "x"}};
    for (auto& [in, out] : cases) EXPECT_EQ(ToCamelCase(in), out) << in;
    struct Named {
        std::optional<std::string> UserId;
    };
    // PropertyMember takes the C++ name and derives the wire name from it, unlike the members
    // above, which spell the wire name out.
    EXPECT_EQ(PropertyMember("UserId", &Named::UserId, false).WireName, "userId");
}

TEST(NullOmission, WritesDeclarationOrderAndLeavesOutDefaults) {
    Progress p;
    p.Level = 3;
    p.Campaign = "c";
    EXPECT_EQ(SerializeJson(p), R"({"level":3,"campaign":"c"})");
    p.LevelType = Progress::LevelTypeEnum::TYPE1;  // number 0, still written: it has a value
    p.Price = base::Decimal::Parse("0.015");
    p.Id = base::Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    p.Tags = std::vector<std::string>{"a"};
    EXPECT_EQ(SerializeJson(p),
              R"({"levelType":"TYPE_1","level":3,"campaign":"c","price":0.015,"id":"0f8fad5b-d9cb-469f-a165-70867728950e","tags":["a"]})");
    // Score is 0 and optional, so it is left out, while the two required texts are written as
    // null. With IgnoreNullValues even those disappear and the object is empty.
    Profile pr;
    EXPECT_EQ(SerializeJson(pr), R"({"displayName":null,"avatarIconUrl":null})");
    EXPECT_EQ(SerializeJson(pr, WithoutNulls()), "{}");
}

TEST(DecimalOnTheWire, KeepsDigitsAndScale) {
    // The second price has 29 significant digits, far more than a double can hold, so a detour
    // through floating point would change it. The first shows that the trailing zero of 1.50 is
    // kept as well.
    std::map<std::string, base::Decimal> prices{{"a", base::Decimal::Parse("1.50")},
                                                 {"b", base::Decimal::Parse("12345678901234567890.123456789")},
                                                 {"c", base::Decimal::Parse("-0.015")}};
    EXPECT_EQ(SerializeJson(prices), R"({"a":1.50,"b":12345678901234567890.123456789,"c":-0.015})");
    EXPECT_EQ(DeserializeJson<base::Decimal>("0.015").ToString(), "0.015");
    auto read = DeserializeJson<std::map<std::string, base::Decimal>>(R"({"a":1.50,"b":12345678901234567890.123456789,"c":2e-3})");
    EXPECT_EQ(read["a"].ToString(), "1.50");
    EXPECT_EQ(read["b"].ToString(), "12345678901234567890.123456789");
    // Exponent notation is accepted on reading and comes back as plain digits: 2e-3 becomes 0.002.
    EXPECT_EQ(read["c"].ToString(), "0.002");
    EXPECT_EQ(DeserializeJson<double>("1.50"), 1.5);
    // A decimal must also survive being held in a Json value between writing and reading, not just
    // a trip through text.
    Json held = JsonTraits<base::Decimal>::Write(base::Decimal::Parse("2.10"), {});
    EXPECT_EQ(JsonTraits<base::Decimal>::Read(held, {}).ToString(), "2.10");
    // An ordinary text that begins with this control character and "decimal:" has to stay a quoted
    // string with the character escaped, and must not come out as the bare number 1.5.
    EXPECT_EQ(DumpJson(Json{{"text", "\u001fdecimal:1.5"}}), R"({"text":"\u001fdecimal:1.5"})");
}

TEST(ModelReading, UnknownSkippedRequiredEnforcedEnumsChecked) {
    // The "extra" member is not in the description, so it is skipped together with its nested
    // array.
    auto p = DeserializeJson<Progress>(R"({"level":2,"campaign":"x","levelType":"TYPE_2","extra":{"deep":[1]},"price":12.50})");
    EXPECT_EQ(p.Level, 2);
    EXPECT_EQ(p.LevelType, Progress::LevelTypeEnum::TYPE2);
    EXPECT_EQ(p.Price.ToString(), "12.50");  // the scale survives
    EXPECT_THROW(DeserializeJson<Progress>(R"({"campaign":"x"})"), JsonException);            // "level" missing
    EXPECT_THROW(DeserializeJson<Progress>(R"({"level":1,"campaign":"x","levelType":"TYPE3"})"), JsonException);
    // 3000000000 is above the int maximum of 2147483647; wrapped to 32 bits it would have turned
    // into -1294967296.
    EXPECT_THROW(DeserializeJson<Progress>(R"({"level":3000000000,"campaign":"x"})"), JsonException);  // no wrap
    EXPECT_THROW(DeserializeJson<Progress>(R"({"level":null,"campaign":"x"})"), JsonException);
    EXPECT_THROW(DeserializeJson<Progress>(R"({"level":null,"campaign":"x"})", WithoutNulls()),
                 JsonException);  // also when nulls are skipped
    EXPECT_EQ(DeserializeJson<Progress>(R"({"level":1,"campaign":"x","network":null})", WithoutNulls()).Network,
              std::nullopt);
    // A required text that arrives as null stays none with the parameterless reader ...
    EXPECT_NO_THROW(DeserializeJson<Progress>(R"({"level":1,"campaign":"x","network":null})"));
}

TEST(ModelReading, FullConstructorReaderFailsLikeTheConstructor) {
    // The try block is used instead of EXPECT_THROW because the text inside the exception is
    // checked too. ADD_FAILURE marks the test as failed if no exception arrives.
    try {
        DeserializeJson<Profile>(R"({"avatarIconUrl":"a"})");
        ADD_FAILURE();
    } catch (const base::ArgumentNullException& e) {
        // The whole sentence is carried as the parameter name, so it is read through ParamName().
        EXPECT_EQ(e.ParamName(), "displayName is a required property for Profile and cannot be null");
    }
    try {
        // A required member that is present but null fails in the same way as one that is missing.
        DeserializeJson<Profile>(R"({"displayName":"d","avatarIconUrl":null})");
        ADD_FAILURE();
    } catch (const base::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "avatarIconUrl is a required property for Profile and cannot be null");
    }
    // Member names match without regard to case on reading, so "DISPLAYNAME" fills displayName.
    EXPECT_EQ(DeserializeJson<Profile>(R"({"DISPLAYNAME":"d","avatarIconUrl":"a"})").DisplayName, "d");
}

TEST(ModelReading, NestingDeeperThan64IsRefused) {
    // Both sides of the limit are tried: 64 open brackets pass and a 65th fails.
    std::string deep64 = std::string(64, '[') + std::string(64, ']');
    std::string deep65 = std::string(65, '[') + std::string(65, ']');
    EXPECT_NO_THROW(ParseJson(deep64));
    EXPECT_THROW(ParseJson(deep65), JsonException);
    EXPECT_NO_THROW(ParseJson("\"" + std::string(100, '[') + "\""));  // brackets inside a string do not count
}

TEST(CodecDecoding, ByResponseType) {
    CustomJsonCodec codec(nullptr);
    EXPECT_TRUE(codec.DeserializeNow<bool>(*Response("true")));
    EXPECT_FALSE(codec.DeserializeNow<bool>(*Response(" false ")));
    // A text result is the raw body, not decoded JSON: the quotes stay, and "null" is the four
    // letters instead of a missing value.
    EXPECT_EQ(codec.DeserializeNow<std::string>(*Response("\"q\"")), "\"q\"");
    EXPECT_EQ(codec.DeserializeNow<std::string>(*Response("null")), "null");
    EXPECT_EQ(codec.DeserializeNow<std::string>(*Response("")), "");
    // For a model held by shared_ptr, an empty body and a literal null both give a null pointer,
    // so callers must check it before use.
    EXPECT_EQ(codec.DeserializeNow<std::shared_ptr<Progress>>(*Response("")), nullptr);
    EXPECT_EQ(codec.DeserializeNow<std::shared_ptr<Progress>>(*Response("null")), nullptr);
    EXPECT_EQ(codec.DeserializeNow<Json>(*Response("{\"a\":1.5}"))["a"].get<double>(), 1.5);
    EXPECT_EQ(codec.DeserializeNow<ByteArray>(*Response("ab")), (ByteArray{'a', 'b'}));
    // A bool accepts surrounding spaces but nothing else around the word. An empty body, a cut-off
    // word, trailing text and a quoted "true" all surface as ApiException with code 500.
    for (const char* bad : {"", "nul", "true x", "\"true\""}) {
        try {
            codec.DeserializeNow<bool>(*Response(bad));
            ADD_FAILURE() << bad;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.ErrorCode, 500) << bad;
        }
    }
    EXPECT_TRUE(codec.Deserialize<bool>(Response("true")).IsCompletedSuccessfully());  // buffered: complete at once
}

TEST(CodecDecoding, BodyTextHonoursCharsetAndByteOrderMark) {
    CustomJsonCodec codec(nullptr);
    // The first three bytes are the UTF-8 byte order mark, which is dropped from the text.
    EXPECT_EQ(codec.DeserializeNow<std::string>(*Response("\xEF\xBB\xBFhi")), "hi");
    // Byte E9 is é in ISO-8859-1 and becomes the two UTF-8 bytes C3 A9. Splitting the literal's
    // result this way shows that the declared charset is applied.
    EXPECT_EQ(codec.DeserializeNow<std::string>(*Response("caf\xE9", {{"Content-Type", {"text/plain; charset=ISO-8859-1"}}})),
              "caf\xC3\xA9");
}

TEST(CodecDecoding, FileNameFromContentDisposition) {
    struct Case {
        const char* header;
        const char* name;
    };
    // The name may be quoted either way or bare, and folders in front of it are cut off. A space
    // in the name, or another parameter after it, yields the fallback name. The filename* form is
    // not read, so the last case takes b.pdf from the plain parameter.
    const Case cases[] = {
        {"attachment; filename=\"report.pdf\"", "report.pdf"},
        {"attachment; filename='report.pdf'", "report.pdf"},
        {"attachment; filename=report.pdf", "report.pdf"},
        {"attachment; filename=\"../x/y.bin\"", "y.bin"},
        {"attachment; filename=\"my report.pdf\"", "no_name_provided"},
        {"attachment; filename=report.pdf; size=10", "no_name_provided"},
        {"attachment; filename*=UTF-8''r.pdf", "no_name_provided"},
        {"attachment; filename*=UTF-8''a.pdf; filename=b.pdf", "b.pdf"},
    };
    CustomJsonCodec codec(nullptr);
    for (auto& c : cases) {
        auto f = codec.DeserializeNow<FileParameterPtr>(*Response("x", {{"Content-Disposition", {c.header}}}));
        EXPECT_EQ(f->Name, c.name) << c.header;
    }
    auto r = Response("x");
    // The message's own headers are searched as well, here under x-content-disposition, and the
    // word filename may be in capitals.
    r->Headers.push_back({"x-content-disposition", {"FILENAME=lower.txt"}});
    EXPECT_EQ(codec.DeserializeNow<FileParameterPtr>(*r)->Name, "lower.txt");
}

TEST(CodecDecoding, StreamSpoolsToAPlainFileInTheTempFolder) {
    // The process id keeps parallel runs apart, and clearing the folder first removes leftovers
    // from a run that had the same id.
    auto dir = std::filesystem::temp_directory_path() / ("quarry-spool-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto config = std::make_shared<Tavro::BProfileApi::Client::Configuration>();
    config->TempFolderPath(dir.string());
    CustomJsonCodec codec(config);
    {
        // The old text is longer than the new body on purpose: overwriting without truncating
        // would read back "BODYious content..." instead of "BODY". The inner block closes the file
        // before the codec touches it.
        std::ofstream old(dir / "report.pdf");
        old << "previous content that is longer";
    }
    auto stream = codec.DeserializeNow<Stream>(*Response("BODY", {{"Content-Disposition", {"attachment; filename=report.pdf"}}}));
    std::string read((std::istreambuf_iterator<char>(*stream)), {});
    EXPECT_EQ(read, "BODY");
    // Only the owner may read and write the spooled file, whatever permissions the earlier file
    // had.
    EXPECT_EQ(std::filesystem::status(dir / "report.pdf").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A link planted under the server's chosen name is not followed.
    std::filesystem::remove(dir / "report.pdf");
    // The link points to a target that does not exist, so following it would create that file. The
    // check after the throw proves that it did not.
    std::filesystem::create_symlink(dir / "target", dir / "report.pdf");
    EXPECT_THROW(codec.DeserializeNow<Stream>(*Response("X", {{"Content-Disposition", {"attachment; filename=report.pdf"}}})),
                 base::IOException);
    EXPECT_FALSE(std::filesystem::exists(dir / "target"));
    // These two names denote folders, not files, and are refused with ArgumentException before
    // they can be used as a path.
    for (const char* bad : {"attachment; filename=..", "attachment; filename=."})
        EXPECT_THROW(codec.DeserializeNow<Stream>(*Response("X", {{"Content-Disposition", {bad}}})), base::ArgumentException);
    // Without a Content-Disposition header there is no file name, and the stream still yields the
    // body.
    auto memory = codec.DeserializeNow<Stream>(*Response("MEM"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(*memory)), {}), "MEM");
    std::filesystem::remove_all(dir);
}

TEST(CodecEncoding, BodiesAndContentType) {
    CustomJsonCodec codec(nullptr);
    // A request without data is written as null, and a text is quoted as JSON. This differs from
    // decoding, where a text result is the raw body.
    EXPECT_EQ(codec.Serialize(RequestData()), "null");
    EXPECT_EQ(codec.Serialize(RequestData(std::string("text"))), "\"text\"");
    // Keys keep the order in which they were given, b before a, and are not sorted.
    EXPECT_EQ(codec.Serialize(RequestData(Json{{"b", 1}, {"a", 2}})), R"({"b":1,"a":2})");
    EXPECT_EQ(codec.ContentType(), "application/json");
    EXPECT_THROW(codec.ContentType("text/plain"), base::InvalidOperationException);
}

namespace {
struct Dated {
    std::optional<base::DateTime> Day;
    static const ModelDescription<Dated>& JsonDescription() {
        // The date-only form is chosen for this one member, not for the DateTime type.
        static const ModelDescription<Dated> d("Dated", {DateOnlyMember("day", &Dated::Day, false)});
        return d;
    }
};
}  // namespace

TEST(DateOnlyConverter, WritesTheDateOnly) {
    Dated d;
    d.Day = base::DateTime(2024, 3, 5, 17, 30, 0, base::DateTimeKind::Utc);
    EXPECT_EQ(SerializeJson(d), R"({"day":"2024-03-05"})");
    // The time of day is lost on the way out, so 17:30 reads back as midnight.
    EXPECT_EQ(DeserializeJson<Dated>(R"({"day":"2024-03-05"})").Day->ToString("s"), "2024-03-05T00:00:00");
    // A DateTime outside such a member keeps its full time, with Z marking UTC.
    EXPECT_EQ(SerializeJson(base::DateTime(2024, 3, 5, 17, 30, 1, base::DateTimeKind::Utc)), R"("2024-03-05T17:30:01Z")");
}
