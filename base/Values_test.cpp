// base::Guid, base::Decimal and base::DateTime: text forms that travel on the wire.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/DateTime.h"
#include "base/Decimal.h"
#include "base/Errors.h"
#include "base/Guid.h"

TEST(Guid, TextFormsAndParsing) {
    auto g = base::Guid::Parse("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    EXPECT_EQ(g.ToString(), "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(g.ToString("N"), "0f8fad5bd9cb469fa16570867728950e");
    EXPECT_EQ(base::Guid::Parse("0f8fad5bd9cb469fa16570867728950e"), g);
    EXPECT_EQ(base::Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b_d9cb-469f-a165-70867728950e",
                            "zf8fad5b-d9cb-469f-a165-70867728950e"})
        EXPECT_FALSE(base::Guid::TryParse(bad)) << bad;
    auto a = base::Guid::NewGuid(), b = base::Guid::NewGuid();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.ToString()[14], '4');  // version 4
}

TEST(Decimal, ExactTextRoundTrip) {
    for (const char* text : {"0.015", "1.50", "-0.001", "0", "12345678901234567890.123456789", "79228162514264337593543950335"})
        EXPECT_EQ(base::Decimal::Parse(text).ToString(), text);
    EXPECT_EQ(base::Decimal::Parse("1.5E-3").ToString(), "0.0015");
    EXPECT_EQ(base::Decimal::FromDouble(0.015).ToString(), "0.015");
    EXPECT_EQ(base::Decimal::Parse("1.5"), base::Decimal::Parse("1.50"));
    EXPECT_LT(base::Decimal::Parse("0.1"), base::Decimal::Parse("0.15"));
    EXPECT_EQ((base::Decimal::Parse("0.1") + base::Decimal::Parse("0.2")).ToString(), "0.3");
    EXPECT_EQ((base::Decimal::Parse("1.5") * base::Decimal::Parse("0.2")).ToString(), "0.30");
    // Fraction digits past a decimal's precision round to the nearest decimal instead of failing.
    const std::pair<const char*, const char*> rounded[] = {
        {"12345678901234567890.123456789012", "12345678901234567890.123456789"},
        {"-12345678901234567890.12345678951", "-12345678901234567890.123456790"},
        {"0.12345678901234567890123456789012345", "0.1234567890123456789012345679"}};
    for (auto& [text, expected] : rounded) EXPECT_EQ(base::Decimal::Parse(text).ToString(), expected) << text;
    for (const char* bad : {"", "-", "1.2.3", "abc", "1e", "79228162514264337593543950336", "792281625142643375935439503350",
                            "79228162514264337593543950335.9"})
        EXPECT_FALSE(base::Decimal::TryParse(bad)) << bad;
}

TEST(DateTime, RoundTripFormatKeepsKind) {
    base::DateTime utc(2024, 2, 29, 23, 59, 58, base::DateTimeKind::Utc);
    EXPECT_EQ(utc.AddTicks(1234567).ToString("o"), "2024-02-29T23:59:58.1234567Z");
    EXPECT_EQ(base::DateTime(2024, 2, 29).ToString("o"), "2024-02-29T00:00:00.0000000");
    EXPECT_EQ(utc.ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK"), "2024-02-29T23:59:58Z");
    EXPECT_EQ(utc.AddTicks(5000000).ToString("yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK"), "2024-02-29T23:59:58.5Z");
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
    EXPECT_EQ(offset->Kind(), base::DateTimeKind::Local);
    EXPECT_EQ(offset->ToUniversalTime().ToString("s"), "2024-03-05T05:08:09");
    auto dto = base::DateTimeOffset::TryParseIso8601("2024-03-05T07:08:09-05:00");
    ASSERT_TRUE(dto);
    EXPECT_EQ(dto->OffsetMinutes(), -300);
    for (const char* bad : {"", "2024-13-01", "2024-03-05T25:00:00", "2024-03-05T07:08:09Q", "20240305", "2024-02-30",
                            "2023-02-29T00:00:00Z", "2024-04-31", "1900-02-29"})
        EXPECT_FALSE(base::DateTime::TryParseIso8601(bad)) << bad;
    for (const char* leapDay : {"2024-02-29", "2000-02-29T12:00:00Z"}) EXPECT_TRUE(base::DateTime::TryParseIso8601(leapDay)) << leapDay;
}
