// The shared JSON reader: nesting is refused while parsing, at one limit for all.
#include "base/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Errors.h"

namespace {

// Nested(2) gives "[[]]"; the innermost array is empty.
std::string Nested(int depth, const char* open = "[", const char* close = "]") {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// NestedObjects(2) gives {"a":{"a":1}}; the number at the centre adds no level.
std::string NestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    for (int i = 0; i < depth; ++i) text += "}";
    return text;
}

}  // namespace

TEST(ParseJson, NestingUpToTheLimitReadsAndOneLevelMoreIsRefused) {
    EXPECT_EQ(base::kJsonMaxDepth, 64);
    EXPECT_TRUE(base::ParseJson(Nested(64)).is_array());
    EXPECT_TRUE(base::ParseJson(NestedObjects(64)).is_object());
    // Arrays and objects count alike; brackets inside strings are text.
    EXPECT_EQ(base::ParseJson("[\"" + std::string(200, '[') + "\"]")[0].get<std::string>().size(), 200u);
    // The last text is one array around 64 objects, 65 levels together, so separate counts for
    // arrays and objects would let it through.
    for (const std::string& text : {Nested(65), NestedObjects(65), "[" + NestedObjects(64) + "]"}) {
        try {
            base::ParseJson(text);
            ADD_FAILURE() << "accepted " << text.size() << " bytes";
        } catch (const base::JsonDepthException& e) {
            EXPECT_EQ(e.Message(), "The JSON document nests arrays and objects deeper than 64 levels.");
        }
    }
    // An explicit limit replaces the default: three levels against two.
    EXPECT_THROW(base::ParseJson(Nested(3), 2), base::FormatException);
}

TEST(ParseJson, AHundredThousandLevelsAreRefusedWithoutExhaustingTheStack) {
    // Parsing stops at the 65th opening bracket, so the length of the rest does not matter.
    EXPECT_THROW(base::ParseJson(Nested(100000)), base::FormatException);
    EXPECT_THROW(base::ParseJson<nlohmann::json>(NestedObjects(100000)), base::FormatException);
    // Unclosed, as a truncated or hostile file would be.
    EXPECT_THROW(base::ParseJson(std::string(100000, '[')), base::FormatException);
}

TEST(ParseJson, MalformedTextIsAFormatException) {
    // These include a second value after the first, a trailing comma, a cut-off literal and a byte
    // that is not valid UTF-8.
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "{} {}", "nul", "\"\xff\""}) {
        EXPECT_THROW(base::ParseJson(text), base::FormatException) << text;
    }
    auto doc = base::ParseJson(" {\"b\": [1, 2.5, \"x\"], \"a\": null} ");
    // Key "b" stays ahead of "a" as in the input; nlohmann::json would sort them.
    EXPECT_EQ(doc.dump(), R"({"b":[1,2.5,"x"],"a":null})");  // ordered by default
}
