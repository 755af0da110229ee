// base::Guid, base::Decimal and base::DateTime: text forms that travel on the wire.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "base/DateTime.h"
#include "base/Decimal.h"
#include "base/Errors.h"
#include "base/Guid.h"

TEST(Guid, TextFormsAndParsing) {
    // Braces and capitals are accepted on input, while output is lower case without braces.
    auto g = base::Guid::Parse("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    EXPECT_EQ(g.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g.ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(base::Guid::Parse("0f8fad5bd9cb469fa16570867728950e"), g);
    EXPECT_EQ(base::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    // In turn: no text, one digit short, an underscore where the first hyphen belongs, and a
    // letter that is not a hex digit.
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b_d9cb-469f-a165-70867728950e",
                            "zf8fad5b-d9cb-469f-a165-70867728950e"})
        EXPECT_FALSE(base::Guid::TryParse(bad)) << bad;
    auto a = base::Guid::NewGuid(), b = base::Guid::NewGuid();
    EXPECT_NE(a, b);
    // Eight digits, a hyphen, four digits and a hyphen come first, so index 14 is the first digit
    // of the third group.
    EXPECT_EQ(a.ToString()[14], '4');  // version 4
}

TEST(Decimal, ExactTextRoundTrip) {
    // The last text is 2^96 - 1, the largest value. "1.50" must keep its trailing zero, so the
    // number of fraction digits is part of what is stored.
    for (const char* text : {"0.015", "1.50", "-0.001", "0", "12345678901234567890.123456789", "79228162514264337593543950335"})
        EXPECT_EQ(base::Decimal::Parse(text).ToString(), text);
    EXPECT_EQ(base::Decimal::Parse("1.5E-3").ToString(), "0.0015");
    EXPECT_EQ(base::Decimal::FromDouble(0.015).ToString(), "0.015");
    // Equality goes by value and ignores the trailing zero that ToString keeps.
    EXPECT_EQ(base::Decimal::Parse("1.5"), base::Decimal::Parse("1.50"));
    EXPECT_LT(base::Decimal::Parse("0.1"), base::Decimal::Parse("0.15"));
    EXPECT_EQ((base::Decimal::Parse("0.1") + base::Decimal::Parse("0.2")).ToString(), "0.3");
    // The fraction digits of the factors add up: 15 * 2 = 30 with 1 + 1 digits gives 0.30, not
    // 0.3.
    EXPECT_EQ((base::Decimal::Parse("1.5") * base::Decimal::Parse("0.2")).ToString(), "0.30");
    // Fraction digits past a decimal's precision round to the nearest decimal instead of failing.
    const std::pair<const char*, const char*> rounded[] = {
        {"12345678901234567890.123456789012", "12345678901234567890.123456789"},
        {"-12345678901234567890.12345678951", "-12345678901234567890.123456790"},
        {"0.12345678901234567890123456789012345", "0.1234567890123456789012345679"}};
    // Twenty integer digits leave room for nine fraction digits, so .12345678951 becomes
    // .123456790, with the carry running through the 9. With a zero before the point, 28 fraction
    // digits are the limit.
    for (auto& [text, expected] : rounded) EXPECT_EQ(base::Decimal::Parse(text).ToString(), expected) << text;
    // The long ones lie past the range: the maximum plus one, ten times the maximum, and the
    // maximum with .9, which would round up beyond it. Rounding applies to fraction digits only,
    // never to bring an integer part into range.
    for (const char* bad : {"", "-", "1.2.3", "abc", "1e", "79228162514264337593543950336", "792281625142643375935439503350",
                            "79228162514264337593543950335.9"})
        EXPECT_FALSE(base::Decimal::TryParse(bad)) << bad;
}

// Exponents, long texts and values past the range: bounded work, rounded or refused, never wrapped.
TEST(Decimal, HostileNumbersAreRoundedOrRefused) {
    // A null expectation means the text must be refused. At 28 fraction digits 5e-29 is a tie and
    // rounds away from zero, while 4.9e-29 becomes zero with its digits kept. A zero stays zero
    // whatever its exponent, and in the case with a million zeros the exponent shifts the point
    // back past them all, giving 0.15.
    const std::pair<std::string, const char*> cases[] = {
        {"1e2147483647", nullptr},
        {"1e-2147483647", "0.0000000000000000000000000000"},
        {"1e40", nullptr},
        {"7922816251426e30", nullptr},
        {"-7922816251426e16", "-79228162514260000000000000000"},
        {"1E+28", "10000000000000000000000000000"},
        {"5e-29", "0.0000000000000000000000000001"},
        {"4.9e-29", "0.0000000000000000000000000000"},
        {"1234567890123456789012345678901234567890e-20", "12345678901234567890.123456789"},
        {"0e99999999999999999999999999", "0"},
        {"0." + std::string(1000000, '0') + "15e1000000", "0.15"},
        {"1" + std::string(100000, '0'), nullptr},
        {"1e+-5", nullptr},
        {"1e", nullptr},
        {"1e+", nullptr},
        {"1e5x", nullptr},
    };
    for (const auto& [text, expected] : cases) {
        auto d = base::Decimal::TryParse(text);
        if (!expected) {
            // Messages show 40 characters at most, since one of the inputs is over a million long.
            EXPECT_FALSE(d) << text.substr(0, 40);
        } else {
            // ASSERT rather than EXPECT, because the next line dereferences the result.
            ASSERT_TRUE(d) << text.substr(0, 40);
            EXPECT_EQ(d->ToString(), expected) << text.substr(0, 40);
        }
    }
    // TryParse returns empty for both kinds of failure, but Parse tells them apart: 1e40 is well
    // formed and too large, while the next text ends in the letter O and is malformed.
    EXPECT_THROW(base::Decimal::Parse("1e40"), base::OverflowException);
    EXPECT_THROW(base::Decimal::Parse("1e4O"), base::FormatException);
    // Infinity and NaN are reported as overflow too, so callers have one exception to handle for
    // doubles that do not fit.
    for (double huge : {1e38, -1e29, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(base::Decimal::FromDouble(huge), base::OverflowException) << huge;
    EXPECT_EQ(base::Decimal::FromDouble(7.9e27).ToString(), "7900000000000000000000000000");
    // 2^100 needs more than 96 bits, and with no fraction digits there is nothing to round away.
    EXPECT_THROW(base::Decimal(static_cast<__int128>(1) << 100, 0), base::OverflowException);
    // With two fraction digits the same number is 12676506002282294014967032053.76. Keeping even
    // one of them would exceed 96 bits, so it rounds to a whole number ending in 054.
    EXPECT_EQ(base::Decimal(static_cast<__int128>(1) << 100, 2).ToString(), "12676506002282294014967032054");
}

TEST(Decimal, ArithmeticNearTheEdgesRoundsComparesExactlyOrRefuses) {
    auto max = base::Decimal::Parse("79228162514264337593543950335");
    auto tiny = base::Decimal::Parse("0.0000000000000000000000000001");
    // The exact sum would need 57 digits, so the tiny part is rounded away rather than making the
    // addition fail.
    EXPECT_EQ((max + tiny).ToString(), "79228162514264337593543950335");
    EXPECT_EQ((tiny + base::Decimal::Parse("1")).ToString(), "1.0000000000000000000000000001");
    // The right-hand number has 30 digits, one too many, so its tie has to round up to .5 for the
    // order to hold. That .5 is the largest value with one fraction digit.
    EXPECT_LT(base::Decimal::Parse("7922816251426433759354395033.4"), base::Decimal::Parse("7922816251426433759354395033.45"));
    // These differ only in the last of 29 digits, which a comparison through double would lose.
    EXPECT_GT(base::Decimal::Parse("-1.0000000000000000000000000001"), base::Decimal::Parse("-1.0000000000000000000000000002"));
    // The product is 1e-56, far below the last fraction digit, so it becomes zero but keeps all 28
    // digits.
    EXPECT_EQ((tiny * tiny).ToString(), "0.0000000000000000000000000000");
    EXPECT_THROW(max * max, base::OverflowException);
    EXPECT_THROW(max + max, base::OverflowException);
    EXPECT_EQ((max - max).ToString(), "0");
}

TEST(DateTime, RoundTripFormatKeepsKind) {
    base::DateTime utc(2024, 2, 29, 23, 59, 58, base::DateTimeKind::Utc);
    // A tick is 100 ns, so 1234567 ticks fill exactly the seven fraction digits of "o".
    EXPECT_EQ(utc.AddTicks(1234567).ToString("o"), "2024-02-29T23:59:58.1234567Z");
    EXPECT_EQ(base::DateTime(2024, 2, 29).ToString("o"), "2024-02-29T00:00:00.0000000");
    // The F places drop trailing zeros, and the point goes with them when none remain. K writes Z
    // for a UTC value. Below, 5000000 ticks are half a second and print as .5.
    EXPECT_EQ(utc.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK"), "2024-02-29T23:59:58Z");
    EXPECT_EQ(utc.AddTicks(5000000).ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK"), "2024-02-29T23:59:58.5Z");
    // The offset is in minutes: 330 is 5 * 60 + 30, hence +05:30.
    EXPECT_EQ(base::DateTimeOffset(base::DateTime(2024, 1, 2, 3, 4, 5), 330).ToString(), "2024-01-02T03:04:05.0000000+05:30");
    EXPECT_EQ(base::DateTime::FromUnixSeconds(0).ToString("s"), "1970-01-01T00:00:00");
    EXPECT_EQ(base::DateTime(1, 1, 1).Ticks(), 0);
}

TEST(DateTime, Iso8601Parsing) {
    auto z = base::DateTime::TryParseIso8601("2024-03-05T07:08:09.5Z");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->Kind(), base::DateTimeKind::Utc);
    EXPECT_EQ(z->ToString("o"), "2024-03-05T07:08:09.5000000Z");
    auto plain = base::DateTime::TryParseIso8601("2024-03-05T07:08:09");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Kind(), base::DateTimeKind::Unspecified);
    auto offset = base::DateTime::TryParseIso8601("2024-03-05T07:08:09+02:00");
    ASSERT_TRUE(offset);
    // Text with an offset becomes local time, whose clock reading depends on the machine's zone.
    // The next check therefore converts to UTC, where 07:08:09 at +02:00 is 05:08:09 anywhere.
    EXPECT_EQ(offset->Kind(), base::DateTimeKind::Local);
    EXPECT_EQ(offset->ToUniversalTime().ToString("s"), "2024-03-05T05:08:09");
    auto dto = base::DateTimeOffset::TryParseIso8601("2024-03-05T07:08:09-05:00");
    ASSERT_TRUE(dto);
    EXPECT_EQ(dto->OffsetMinutes(), -300);
    // Days are checked against the month and the year: 1900 divides by 100 but not by 400, so it
    // has no 29 February, while 2000 below has one.
    for (const char* bad : {"", "2024-13-01", "2024-03-05T25:00:00", "2024-03-05T07:08:09Q", "20240305", "2024-02-30",
                            "2023-02-29T00:00:00Z", "2024-04-31", "1900-02-29"})
        EXPECT_FALSE(base::DateTime::TryParseIso8601(bad)) << bad;
    for (const char* leapDay : {"2024-02-29", "2000-02-29T12:00:00Z"}) EXPECT_TRUE(base::DateTime::TryParseIso8601(leapDay)) << leapDay;
}

// Only instants in years 1 to 9999 in UTC are accepted, so nothing accepted throws later.
TEST(DateTime, ParsersRefuseInstantsOutsideTheRange) {
    // UTC is the written time minus the offset. Midnight of year 1 at +00:01 is thus a minute too
    // early, and 23:00 on the last day at -01:00 is already year 10000.
    for (const char* outside : {"0001-01-01T00:00:00+14:00", "0001-01-01T00:00:00+00:01", "9999-12-31T23:59:59-14:00",
                                "9999-12-31T23:00:00-01:00"}) {
        EXPECT_FALSE(base::DateTime::TryParseIso8601(outside)) << outside;
        EXPECT_FALSE(base::DateTimeOffset::TryParseIso8601(outside)) << outside;
    }
    // Offsets end at 14:00 either way and their minutes at 59, so +10:60 is refused rather than
    // read as 11 hours.
    for (const char* badOffset : {"2024-01-01T00:00:00+14:01", "2024-01-01T00:00:00+10:60", "2024-01-01T00:00:00-99:00"}) {
        EXPECT_FALSE(base::DateTime::TryParseIso8601(badOffset)) << badOffset;
        EXPECT_FALSE(base::DateTimeOffset::TryParseIso8601(badOffset)) << badOffset;
    }
    // Here the offset moves the instant inward, or is zero, so even the largest one is accepted at
    // either end.
    for (const char* edge : {"0001-01-01T00:00:00-14:00", "9999-12-31T23:59:59+14:00", "0001-01-01T00:00:00Z",
                             "9999-12-31T23:59:59.9999999Z"}) {
        auto dt = base::DateTime::TryParseIso8601(edge);
        auto dto = base::DateTimeOffset::TryParseIso8601(edge);
        ASSERT_TRUE(dt && dto) << edge;
        EXPECT_NO_THROW((void)dt->ToUniversalTime().ToString("o")) << edge;
        EXPECT_NO_THROW((void)(dto->UtcDateTime() == dto->UtcDateTime() && *dto == *dto)) << edge;
    }
    EXPECT_EQ(base::DateTimeOffset::TryParseIso8601("0001-01-01T00:00:00-14:00")->UtcDateTime().ToString("o"),
              "0001-01-01T14:00:00.0000000Z");
    // One hour east of UTC, this midnight falls an hour before year 1.
    EXPECT_THROW(base::DateTimeOffset(base::DateTime(1, 1, 1), 60), base::ArgumentOutOfRangeException);
    // The instant itself is in range, but 900 minutes exceed the 840 allowed.
    EXPECT_THROW(base::DateTimeOffset(base::DateTime(2024, 1, 1), 15 * 60), base::ArgumentOutOfRangeException);
}

TEST(DateTime, ArithmeticPastTheRangeThrowsInsteadOfWrapping) {
    base::DateTime last(9999, 12, 31, 23, 59, 59, base::DateTimeKind::Utc);
    // Ten million ticks make a second, so this is the last tick of year 9999 and the next line
    // goes one past it.
    EXPECT_EQ(last.AddTicks(9999999).ToString("o"), "9999-12-31T23:59:59.9999999Z");
    EXPECT_THROW(last.AddTicks(10000000), base::ArgumentOutOfRangeException);
    EXPECT_THROW(base::DateTime().AddTicks(-1), base::ArgumentOutOfRangeException);
    // Adding this to the current ticks would overflow 64 bits, so the limit has to hold without
    // relying on a wrapped sum.
    EXPECT_THROW(last.AddTicks(std::numeric_limits<std::int64_t>::max()), base::ArgumentOutOfRangeException);
    // NaN compares false with everything, so a range test written as "too small or too large"
    // would let it through.
    for (double seconds : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(last.AddSeconds(seconds), base::ArgumentOutOfRangeException) << seconds;
    // The last whole second of year 9999; one more is refused.
    EXPECT_EQ(base::DateTime::FromUnixSeconds(253402300799).ToString("o"), "9999-12-31T23:59:59.0000000Z");
    EXPECT_THROW(base::DateTime::FromUnixSeconds(253402300800), base::ArgumentOutOfRangeException);
    EXPECT_THROW(base::DateTime::FromUnixSeconds(std::numeric_limits<std::int64_t>::min()), base::ArgumentOutOfRangeException);
    EXPECT_THROW(base::DateTime(2023, 2, 29), base::ArgumentOutOfRangeException);
}
