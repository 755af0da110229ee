// The streaming reader: it must decide every body as reading the parsed
// document does, and it must hold on the numbers and nesting a hostile server sends.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <random>

#include "sdk/client/namespaces/BProfileApi.h"
#include "sdk/testing/JsonOutcome.h"

using namespace Tavro::Runtime;

namespace {

struct Leaf {
    enum class KindEnum { RED = 0, GREEN = 1 };
    // A friend defined inside the class is found by argument-dependent lookup alone; it works for
    // KindEnum because the class that holds an enum is associated with it.
    friend constexpr auto EnumNames(KindEnum) {
        using E = KindEnum;
        return base::EnumNameTable<E, 2>{{{{E::RED, "RED", "RED"}, {E::GREEN, "GREEN", "GREEN"}}}};
    }
    KindEnum Kind = KindEnum::RED;
    std::optional<std::string> Name;
    int Count = 0;
    static const ModelDescription<Leaf>& JsonDescription() {
        static const ModelDescription<Leaf> d("Leaf", {RequiredMember("kind", &Leaf::Kind), RequiredMember("name", &Leaf::Name),
                                                       OptionalMember("count", &Leaf::Count)});
        return d;
    }
};

// Read through the full constructor: a required text that is none fails.
struct Strict {
    std::optional<std::string> Title;
    std::optional<double> Ratio;
    static const ModelDescription<Strict>& JsonDescription() {
        static const ModelDescription<Strict> d(
            "Strict", {RequiredMember("title", &Strict::Title), OptionalMember("ratio", &Strict::Ratio)}, JsonConstructor::Full);
        return d;
    }
};

// One member for each kind of target the reader has to fill: numbers of several widths, texts,
// dates, lists, a map, untyped values and nested models. Just level is required, which is why the
// short bodies in the tests below carry it.
struct Root {
    std::optional<Leaf::KindEnum> Mood;
    int Level = 0;
    std::int64_t Big = 0;
    std::uint32_t Small = 0;
    double Score = 0;
    float Speed = 0;
    bool Active = false;
    std::optional<std::string> Label;
    base::Decimal Price;
    base::Guid Id;
    std::optional<base::DateTime> When;
    std::optional<base::DateTime> Day;
    std::optional<std::vector<int>> Numbers;
    std::optional<std::vector<bool>> Flags;
    std::optional<std::map<std::string, Json>> Extra;
    Json Anything;
    std::shared_ptr<Leaf> Child;
    std::optional<std::vector<std::shared_ptr<Leaf>>> Children;
    std::shared_ptr<Strict> Checked;
    static const ModelDescription<Root>& JsonDescription() {
        static const ModelDescription<Root> d(
            "Root", {OptionalMember("mood", &Root::Mood),         RequiredMember("level", &Root::Level),
                     OptionalMember("big", &Root::Big),           OptionalMember("small", &Root::Small),
                     OptionalMember("score", &Root::Score),       OptionalMember("speed", &Root::Speed),
                     OptionalMember("active", &Root::Active),     OptionalMember("label", &Root::Label),
                     OptionalMember("price", &Root::Price),       OptionalMember("id", &Root::Id),
                     OptionalMember("when", &Root::When),         DateOnlyMember("day", &Root::Day, false),
                     OptionalMember("numbers", &Root::Numbers),   OptionalMember("flags", &Root::Flags),
                     OptionalMember("extra", &Root::Extra),       OptionalMember("anything", &Root::Anything),
                     OptionalMember("child", &Root::Child),       OptionalMember("children", &Root::Children),
                     OptionalMember("checked", &Root::Checked)});
        return d;
    }
};

// Bodies shaped like the models above, with wrong types, nulls, unknown and
// re-cased members, odd numbers, broken tails and deep nesting mixed in.
class BodyMaker {
public:
    // A clean maker writes only bodies that fit, so that values are compared as often as errors.
    BodyMaker(std::uint32_t seed, bool clean) : _random(seed), _clean(clean) {}

    std::string Root() {
        // Each member pairs its key with a maker that runs when the member is written. The number
        // after a list is how many of its leading choices a clean maker may use: for speed the
        // first four, which leaves out 1e400, a number past the range of a double. A clean extra
        // is wrapped in an object because the member is a map.
        return Object({{"mood", [&] { return Pick({"\"RED\"", "\"GREEN\"", "1", "\"BLUE\"", "7"}, 3); }},
                       {"level", [&] { return Integer(); }},
                       {"big", [&] { return Integer(); }},
                       {"small", [&] { return Integer(); }},
                       {"score", [&] { return Number(); }},
                       {"speed", [&] { return Pick({"1.5", "3.5e38", "-1e39", "2", "1e400"}, 4); }},
                       {"active", [&] { return Pick({"true", "false", "1", "\"true\""}, 2); }},
                       {"label", [&] { return Text(); }},
                       {"price", [&] { return Decimal(); }},
                       {"id", [&] { return Pick({"\"0f8fad5b-d9cb-469f-a165-70867728950e\"", "\"not-a-guid\"", "12"}, 1); }},
                       {"when", [&] { return Pick({"\"2024-05-01T10:00:00Z\"", "\"2024-05-01T10:00:00.25+02:00\"", "\"2024-13-01\"", "5"}, 2); }},
                       {"day", [&] { return Pick({"\"2024-03-05\"", "\"yesterday\"", "3"}, 1); }},
                       {"numbers", [&] { return Array([&] { return Integer(); }); }},
                       {"flags", [&] { return Array([&] { return Pick({"true", "false", "0"}, 2); }); }},
                       {"extra", [&] { return _clean ? "{\"k\":" + Any(2) + "}" : Any(3); }},
                       {"anything", [&] { return Any(3); }},
                       {"child", [&] { return Leaf(); }},
                       {"children", [&] { return Array([&] { return Leaf(); }); }},
                       {"checked", [&] { return Strict(); }}});
    }

    // Now and then a body that is no JSON at all, or nests too deep.
    std::string Body() {
        std::string body = Root();
        if (_clean) return body;
        // Three draws in twenty spoil the body. The first cuts it anywhere from empty to one byte
        // short of whole; the second adds text behind it, where a blank alone leaves it as good as
        // before.
        switch (Below(20)) {
            case 0:
                return body.substr(0, Below(static_cast<std::uint32_t>(body.size())));
            case 1:
                return body + Pick({" x", ",", "{}", " "});
            case 2: {
                // The two objects around the brackets count as well, so the nesting runs from 62
                // to 71 and falls on both sides of the limit of 64.
                const int depth = 60 + static_cast<int>(Below(10));
                return R"({"level":1,"extra":{"deep":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
            }
            default:
                return body;
        }
    }

private:
    using Maker = std::function<std::string()>;

    std::string Leaf() {
        return Object({{"kind", [&] { return Pick({"\"RED\"", "\"GREEN\"", "0", "\"red\""}, 3); }},
                       {"name", [&] { return Text(); }},
                       {"count", [&] { return Integer(); }}});
    }
    std::string Strict() {
        return Object({{"title", [&] { return Text(); }}, {"ratio", [&] { return Number(); }}});
    }

    // Members in a shuffled order; each left out, null, of its own shape or of
    // another shape; its key now and then in other letters; unknown members between.
    std::string Object(std::vector<std::pair<std::string, Maker>> members) {
        // Models at every level come through here, the body itself included, so now and then one
        // of them is a value of another type.
        if (!_clean && Below(25) == 0) return Pick({"null", "[]", "\"text\"", "4"});
        // Swaps each place from the last down to the second with one at or before it, which gives
        // a shuffled order drawn from the seeded generator.
        for (std::size_t i = members.size(); i > 1; --i) std::swap(members[i - 1], members[Below(static_cast<std::uint32_t>(i))]);
        std::string out = "{";
        auto add = [&](const std::string& key, const std::string& value) {
            if (out.size() > 1) out += ",";
            out += "\"" + key + "\":" + value;
        };
        for (auto& [key, make] : members) {
            // Of twelve draws eight write the member's own value under its own key; the other four
            // are the cases below.
            switch (Below(12)) {
                case 0:
                    if (_clean && (key == "level" || key == "kind" || key == "name" || key == "title")) break;  // required
                    continue;  // absent
                case 1:
                    // Here and in the next case a clean maker writes the ordinary value instead,
                    // so these swapped nulls and foreign shapes come from the other makers.
                    add(key, _clean ? make() : "null");
                    break;
                case 2:
                    add(key, _clean ? make() : Any(2));
                    break;
                case 3: {
                    // Clean makers re-case keys too, so matching without regard to case is
                    // compared by value and not just by error. toupper needs the cast, as a
                    // negative char is outside what it accepts.
                    std::string upper = key;
                    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    add(upper, make());
                    break;
                }
                default:
                    add(key, make());
            }
            if (Below(6) == 0) add("unknown" + std::to_string(Below(3)), Any(3));
        }
        return out + "}";
    }

    std::string Array(const Maker& element) {
        if (!_clean && Below(15) == 0) return Pick({"null", "{}", "1"});
        std::string out = "[";
        for (std::uint32_t i = 0, n = Below(4); i < n; ++i) out += (i ? "," : "") + element();
        return out + "]";
    }

    std::string Any(int depth) {
        // Cases 5 and 6 are the containers and are out of reach at depth 0, so the recursion ends:
        // Any(3) nests three containers at most.
        switch (depth > 0 ? Below(7) : Below(5)) {
            case 0:
                return "null";
            case 1:
                return Pick({"true", "false"});
            case 2:
                return Number();
            case 3:
                return Integer();
            case 4:
                return Text();
            case 5:
                return Array([&] { return Any(depth - 1); });
            default: {
                std::string out = "{";
                for (std::uint32_t i = 0, n = Below(3); i < n; ++i)
                    out += (i ? "," : "") + std::string("\"k") + std::to_string(i) + "\":" + Any(depth - 1);
                return out + "}";
            }
        }
    }

    // Integers at and past the edges of every width, and floats that are whole or not.
    std::string Integer() {
        // The first five fit int, 64-bit and unsigned 32-bit members alike, which is why a clean
        // maker stops before -12. 2147483647 is the largest int, and 3.0 and 1e2 are floats with
        // whole values.
        return Pick({"0", "7", "2147483647", "3.0", "1e2", "-12", "2147483648", "-2147483649", "4294967295", "4294967296",
                     "9223372036854775807", "9223372036854775808", "18446744073709551615", "18446744073709551616",
                     "-2.0", "2.5", "3000000000.0", "1e300", "-1e300", "\"5\""},
                    5);
    }
    // Doubles written as their shortest text, so that a decimal read from the
    // held double and one read from the text agree.
    std::string Number() {
        // The random 32 bits are taken as a signed number and divided by 1000, which gives values
        // from -2147483.648 to 2147483.647.
        const double v = static_cast<double>(static_cast<std::int32_t>(_random())) / 1000.0;
        char buffer[32];
        auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        std::string text(buffer, end);
        // A whole value such as 12 would be read as an integer, so it becomes 12.5. Text with an
        // exponent, such as 2e+06, is a float already and must stay as it is, since 2e+06.5 would
        // be no JSON.
        if (text.find_first_of(".e") == std::string::npos) text += ".5";
        return text;
    }
    std::string Decimal() { return Below(3) == 0 ? Pick({"\"12.25\"", "7", "-0.5", "\"abc\"", "true"}, 3) : Number(); }
    std::string Text() { return Pick({"\"\"", "\"plain\"", "\"caf\\u00e9 \\\"q\\\"\"", "\"\\ud83d\\ude00\"", "12", "false"}); }

    // One of `choices`; a clean maker keeps to the first `fitting` (all when none is said).
    std::string Pick(std::initializer_list<const char*> choices, std::size_t fitting = 0) {
        const std::size_t n = _clean && fitting ? fitting : choices.size();
        return *(choices.begin() + Below(static_cast<std::uint32_t>(n)));
    }
    std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : static_cast<std::uint32_t>(_random() % n); }

    std::mt19937 _random;
    bool _clean;
};

}  // namespace

TEST(StreamingReader, DecidesEveryBodyAsReadingTheParsedDocument) {
    JsonSerializerSettings keepNulls, skipNulls;
    skipNulls.IgnoreNullValues = true;
    int values = 0, errors = 0;
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        // Even seeds make a clean body and odd ones a mixed body, 1500 of each, and the seed in a
        // failure message is enough for the same build to make that body again.
        BodyMaker maker(seed, seed % 2 == 0);
        const std::string body = maker.Body();
        for (const auto* settings : {&keepNulls, &skipNulls}) {
            auto streamed = Tavro::Testing::StreamedOutcome<Root>(body, *settings);
            auto held = Tavro::Testing::ParsedDocumentOutcome<Root>(body, *settings);
            // Outcomes are compared whole, so two readings that both fail still have to agree on
            // what the outcome says of the error.
            ASSERT_EQ(streamed, held) << "seed " << seed << ": " << body;
            (streamed.starts_with("value") ? values : errors) += 1;
        }
    }
    // Both kinds of outcome are well represented, so the comparison means something.
    EXPECT_GT(values, 300);
    EXPECT_GT(errors, 300);
}

TEST(StreamingReader, IntegersFromFloatsOnlyWhenWholeAndInRange) {
    struct Case {
        const char* body;
        const char* outcome;
    };
    // As a double, -2^63 is exactly the smallest 64-bit integer and 2^63 is one past the largest,
    // so just the negative one is taken. For small, 4294967295.0 is the largest that fits and -1.0
    // falls below zero.
    const Case cases[] = {
        {R"({"level":3.0})", "3"},
        {R"({"level":-2147483648.0})", "-2147483648"},
        {R"({"level":1e2})", "100"},
        {R"({"level":3000000000.0})", "error"},
        {R"({"level":2147483648.0})", "error"},
        {R"({"level":2.5})", "error"},
        {R"({"level":1e300})", "error"},
        {R"({"big":1e300,"level":1})", "error"},
        {R"({"big":-9.223372036854775808e18,"level":1})", "1"},
        {R"({"big":9.223372036854775808e18,"level":1})", "error"},
        {R"({"small":-1.0,"level":1})", "error"},
        {R"({"small":4294967295.0,"level":1})", "1"},
    };
    for (const auto& c : cases) {
        // The outcome shows Level alone, so in the rows about big and small a 1 says no more than
        // that the body was accepted; their values are checked after the loop.
        auto outcome = Tavro::Testing::OutcomeOf([&] { return std::to_string(DeserializeJson<Root>(c.body).Level); });
        if (std::string(c.outcome) == "error") {
            EXPECT_TRUE(outcome.find("JsonException") != std::string::npos) << c.body << " gave " << outcome;
        } else {
            EXPECT_EQ(outcome, std::string("value ") + c.outcome) << c.body;
        }
    }
    auto big = DeserializeJson<Root>(R"({"level":0,"big":-9.223372036854775808e18,"small":4294967295.0})");
    EXPECT_EQ(big.Big, INT64_MIN);
    EXPECT_EQ(big.Small, 4294967295u);
}

TEST(StreamingReader, EachNumberKeepsItsOwnDigits) {
    // 2.50 and 2.5 are one double and so are the third and fourth numbers, so the expected texts
    // can come just from the digits as written. The third has 34 decimals and is kept to 28.
    auto prices = DeserializeJson<std::vector<base::Decimal>>(
        "[2.50, 2.5, 0.1000000000000000055511151231257827, 0.1, 1.10, 1.1]");
    std::vector<std::string> texts;
    for (auto& p : prices) texts.push_back(p.ToString());
    EXPECT_EQ(texts, (std::vector<std::string>{"2.50", "2.5", "0.1000000000000000055511151231", "0.1", "1.10", "1.1"}));
}

TEST(StreamingReader, DecimalsOutOfRangeAreRefusedNotWrapped) {
    CustomJsonCodec codec(nullptr);
    // One price is too large as a number, one as quoted text and one is too far below zero, so
    // each way of writing it is tried.
    for (const char* body : {R"({"level":1,"price":1e40})", R"({"level":1,"price":"7922816251426e30"})",
                             R"({"level":1,"price":-1e29})"}) {
        auto response = std::make_shared<HttpResponseMessage>();
        response->Content = std::make_shared<HttpContent>();
        response->Content->Body = body;
        try {
            codec.DeserializeNow<std::shared_ptr<Root>>(*response);
            ADD_FAILURE() << body;
        } catch (const ApiException& e) {
            EXPECT_EQ(e.ErrorCode, 500) << body;
            const std::string message = e.what();
            // The middle of the message depends on the body, so the two ends are compared. The
            // path at its end is what Fail adds for a model member.
            EXPECT_TRUE(message.starts_with("Error converting value ") &&
                        message.ends_with(" to type 'Decimal'. Path 'price'."))
                << body << " gave " << message;
        }
    }
}

TEST(StreamingReader, NestingPastTheSharedLimitIsRefusedWithTheReadersMessage) {
    CustomJsonCodec codec(nullptr);
    auto response = std::make_shared<HttpResponseMessage>();
    response->Content = std::make_shared<HttpContent>();
    // Deep inside a member the model skips, and far deeper than any stack would take if it recursed.
    response->Content->Body = R"({"level":1,"unknown":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    try {
        // Start counts nesting before it looks at whether a value is being skipped, so the limit
        // holds for a member the model does not know.
        codec.DeserializeNow<std::shared_ptr<Root>>(*response);
        ADD_FAILURE();
    } catch (const ApiException& e) {
        EXPECT_EQ(e.ErrorCode, 500);
        EXPECT_STREQ(e.what(), "The reader's MaxDepth of 64 has been exceeded.");
    }
    // The root object and extra are two levels, so 62 brackets reach 64 and pass, and 63 make 65
    // and are refused.
    const std::string at64 = R"({"level":1,"extra":{"a":)" + std::string(62, '[') + std::string(62, ']') + "}}";
    EXPECT_EQ(DeserializeJson<Root>(at64).Extra->at("a").dump(), std::string(62, '[') + std::string(62, ']'));
    EXPECT_THROW(DeserializeJson<Root>(R"({"level":1,"extra":{"a":)" + std::string(63, '[') + std::string(63, ']') + "}}"),
                 JsonException);
}

namespace {
// Equal as values and in the kind of every number (nlohmann's == takes 1u and 1 alike).
bool SameJson(const Json& a, const Json& b) {
    // This check tells 1 from 1u, and with equal sizes the loops below can run on one bound.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        // Members are compared in their stored order, so the same keys in another order are a
        // difference; that is how the place of a repeated key is checked.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameJson(*ia, *ib)) return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameJson(a[i], b[i])) return false;
        return true;
    }
    return a == b;
}
}  // namespace

// Untyped bodies are read by a short way when they are plain JSON and the general way otherwise;
// either way the value is the one nlohmann's own parse gives, and text it refuses is refused.
TEST(StreamingReader, UntypedValuesAreWhatTheParserMakesOfTheText) {
    // The groups are for the reader; the loop asks nlohmann's parser which texts are valid. The
    // longest numbers of the short way have 18 digits, so 999999999999999999 is the last to take
    // it and 1234567890123456789, with 19, goes through the events.
    const char* texts[] = {
        R"({"status":"ok"})", " { \"a\" : [ 1 , -2, 0, -0, true, false, null, \"\" ] }\r\n", "[]", "{}", "[[],{}]",
        R"({"a":1,"b":{"c":[1,2,{"d":"e"}]},"a":{"x":null}})",  // a key twice: first place, last value
        "42", "-7", "\"text\"", "null", "999999999999999999", "-999999999999999999",
        // Outside the short way: longer numbers, fractions, exponents, escapes, other bytes.
        "1234567890123456789", "18446744073709551615", "18446744073709551616", "-9223372036854775808", "1.5", "-0.0",
        "1e3", "2E-2", R"({"s":"a\"b\\c\n\u00e9\ud83d\ude00"})", "{\"s\":\"caf\xC3\xA9\"}", "{\"s\":\"\x7F\"}",
        "\xEF\xBB\xBF{\"a\":1}",
        // Refused text.
        "[1,]", "{\"a\":1,}", "{\"a\" 1}", "[1 2]", "01", "-", "--1", "1.", ".5", "tru", "truex", "nul", "[\"a]",
        "{\"a\":1}x", "{'a':1}", "[1]]", "{\"s\":\"a\x01\"}", "\"\xFF\"", "[", "{", "{\"a\"", "+1"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Stays empty when the parser refuses the text, and then DeserializeJson has to refuse it
        // too.
        std::optional<Json> expected;
        try {
            expected = nlohmann::ordered_json::parse(text);
        } catch (const nlohmann::json::exception&) {
        }
        if (expected) {
            Json read;
            ASSERT_NO_THROW(read = DeserializeJson<Json>(text));
            EXPECT_TRUE(SameJson(read, *expected)) << read.dump() << " against " << expected->dump();
        } else {
            EXPECT_THROW(DeserializeJson<Json>(text), JsonException);
        }
    }
    // The nesting limit holds on both ways, at the shared limit and at a lower one set for a client.
    JsonSerializerSettings two;
    // [[1]] opens two containers and is read the short way. The deeper texts make PlainJson give
    // up at the third bracket, and the events then count to 3 and report the limit; an empty {}
    // counts like a full one.
    two.MaxDepth = 2;
    EXPECT_TRUE(SameJson(DeserializeJson<Json>("[[1]]", two), Json::parse("[[1]]")));
    for (const char* deep : {"[[[1]]]", "{\"a\":{\"b\":{}}}"}) {
        try {
            DeserializeJson<Json>(deep, two);
            ADD_FAILURE() << deep;
        } catch (const JsonException& e) {
            EXPECT_STREQ(e.what(), "The reader's MaxDepth of 2 has been exceeded.");
        }
    }
    // Past 32 levels the short way gives up, so both of these go through the events: 64 levels
    // pass and the extra bracket makes 65.
    const std::string at64 = std::string(64, '[') + std::string(64, ']');
    EXPECT_EQ(DeserializeJson<Json>(at64).dump(), at64);
    EXPECT_THROW(DeserializeJson<Json>("[" + at64 + "]"), JsonException);
}
