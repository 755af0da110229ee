/*
 * Checks formatting and parsing by pairing inputs with exact results. A table drives the
 * well-formed items through FormatList, a list of malformed ones must throw, and the remaining
 * tests cover the widest accepted widths and precisions, whole-text number parsing and cuts of
 * UTF-8 text.
 */
#include "base/Format.h"

#include <gtest/gtest.h>

#include "base/Errors.h"

namespace {

struct Case {
    std::string format;
    std::vector<base::FormatArg> args;
    std::string expected;
};

TEST(Format, CompositeItemsRoundHalvesAwayFromZeroOnTheShortestForm) {
    // The double 2.675 is stored slightly below that value, so rounding the binary number would
    // give 2.67. The expected 2.68 holds only when the shortest decimal text is rounded, and
    // 1.005f is the same case. An argument that itself reads "{1}" comes out unchanged, so
    // inserted text is not scanned for items.
    const std::vector<Case> cases = {
        {"{0}", {42}, "42"},
        {"{0:00}", {5}, "05"},
        {"{0:00}:{1:00}", {3, 7}, "03:07"},
        {"{0:0.0}", {0.25f}, "0.3"},
        {"{0:0.0}", {0.35}, "0.4"},
        {"{0:0.0}", {-0.25f}, "-0.3"},
        {"{0:0.00}", {2.675}, "2.68"},
        {"{0:0.#}", {1.0f}, "1"},
        {"{0:0.#}", {1.25f}, "1.3"},
        {"{0:#,##0}", {1234567}, "1,234,567"},
        {"{0:N0}", {1234.5}, "1,235"},
        {"{0:F2}", {1.005f}, "1.01"},
        {"{0:D3}", {7}, "007"},
        {"{0}", {1.5f}, "1.5"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {true}, "True"},
        {"{0,4}|{1,-3}|", {7, "a"}, "   7|a  |"},
        {"{{{0}}}", {1}, "{1}"},
        {"x{1}y{0}", {"a", "b"}, "xbya"},
        {"{0}", {"{1}"}, "{1}"},
        {"{0:0}x", {99.5f}, "100x"},
        {"{0:00}", {-0.4f}, "00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::FormatList(c.format, c.args), c.expected) << c.format;
    }
}

TEST(Format, MalformedItemsThrow) {
    // Only argument 0 is supplied, so {1} is out of range. 1001 is one past the accepted width on
    // either side.
    for (std::string f : {"{", "{0", "}", "{a}", "{1}", "{-1}", "{0,1001}", "{0,-1001}", "{0,2000000000}",
                          "{0,99999999999}", "{0:D100}", "{0:X100}", "{0:X-5}", "{0:F1000000000}"}) {
        EXPECT_THROW(base::Format(f, 1), base::FormatException) << f;
    }
}

TEST(Format, AlignmentAndPrecisionUpToTheirBounds) {
    EXPECT_EQ(base::Format("{0,1000}", 7).size(), 1000u);
    EXPECT_EQ(base::Format("{0,-1000}|", 7).size(), 1001u);
    // The precision counts digits in total: 98 zeros and the 7 make 99.
    EXPECT_EQ(base::Format("{0:D99}", 7), std::string(98, '0') + "7");
    EXPECT_EQ(base::Format("{0:X8}", 255), "000000FF");
    EXPECT_EQ(base::Format("{0:x}", 255), "ff");
}

TEST(Format, InvariantParsingTakesTheWholeText) {
    int i = 0;
    EXPECT_TRUE(base::TryParseInt("123", i));
    EXPECT_EQ(i, 123);
    EXPECT_TRUE(base::TryParseInt("-5", i));
    EXPECT_EQ(i, -5);
    EXPECT_FALSE(base::TryParseInt("12a", i));
    EXPECT_FALSE(base::TryParseInt("", i));
    EXPECT_FALSE(base::TryParseInt("99999999999", i));
    EXPECT_FALSE(base::TryParseInt("+-5", i));
    EXPECT_TRUE(base::TryParseInt("+5", i));
    EXPECT_EQ(i, 5);
    double d = 0;
    EXPECT_TRUE(base::TryParseDouble("1.5", d));
    EXPECT_EQ(d, 1.5);
    EXPECT_FALSE(base::TryParseDouble("1,5", d));
}

TEST(Format, Utf8CutsKeepWholeCharacters) {
    // Each of these letters takes two bytes, so a byte count would give 6.
    EXPECT_EQ(base::Utf8Length("çığ"), 3u);
    EXPECT_EQ(base::Utf8Left("çığabc", 2), "çı");
    EXPECT_EQ(base::Utf8Left("ab", 5), "ab");
}

}  // namespace
