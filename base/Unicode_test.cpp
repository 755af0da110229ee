/*
 * Runs the UTF-8 lower-casing and white-space helpers over literal strings and compares whole
 * results. The inputs include letters whose lower case has another byte length, sequences that are
 * not well-formed UTF-8, and blanks of two or three bytes. The tests share no state, so their
 * order does not matter.
 */
#include "base/Unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LowerCase {
    const char* input;
    const char* expected;
};

TEST(UnicodeTest, LowerCasesLatinGreekAndCyrillicByInvariantRules) {
    const LowerCase cases[] = {
        {"ENGLISH (EN)", "english (en)"},
        {"ÀÉÎÕÜ×ÞÿŸ", "àéîõü×þÿÿ"},  // × has no case; Ÿ lies outside Latin-1's run
        {"ČEŠTINA ŐŰ ŁÓDŹ ŻĘ", "čeština őű łódź żę"},
        {"İSTANBUL IĞDIR ı", "istanbul iğdir ı"},  // never the Turkish dotless i
        {"ȘȚ ƠƯ \u01C4 \u01C5 ẞ", "șț ơư \u01C6 \u01C6 ß"},
        {"TIẾNG VIỆT ẠỲ", "tiếng việt ạỳ"},
        {"ΕΛΛΗΝΙΚΆ ΆΈΉΊΌΎΏ Σ ϴ", "ελληνικά άέήίόύώ σ θ"},
        {"ἈΙ ᾈ Ῥ", "ἀι ᾀ ῥ"},
        {"РУССКИЙ ЁЖ ЀЏ Ѣ ӁӀ Ԯ", "русский ёж ѐџ ѣ ӂӏ ԯ"},
        {"繁體中文 العربية 123", "繁體中文 العربية 123"},
    };
    for (const auto& c : cases) EXPECT_EQ(base::ToLowerInvariant(c.input), c.expected) << c.input;
}

TEST(UnicodeTest, MalformedBytesPassThroughUnchanged) {
    // The literals are split because a hex escape swallows every hex digit after it: "\xC3B" would
    // be one escape. B must still become b, so the broken lead byte may not consume it.
    const std::string broken = std::string("A\xC3") + "B\xE0\x80\x80" + "C\xED\xA0\x80" + "\xFF";
    EXPECT_EQ(base::ToLowerInvariant(broken), std::string("a\xC3") + "b\xE0\x80\x80" + "c\xED\xA0\x80" + "\xFF");
}

TEST(UnicodeTest, WhiteSpaceIsTrimmedAndRemovedWholeCharactersAtATime) {
    const std::string padded = "\xC2\xA0\t pt_BR \xE3\x80\x80\n";  // no-break and ideographic spaces
    EXPECT_EQ(base::TrimWhiteSpace(padded), "pt_BR");
    EXPECT_EQ(base::TrimEndWhiteSpace("English  "), "English");
    EXPECT_EQ(base::TrimWhiteSpace(" \t "), "");
    // E2 80 83 is the em space U+2003, removed whole along with the ASCII blank before the
    // bracket.
    EXPECT_EQ(base::RemoveWhiteSpace("Bahasa\xE2\x80\x83Melayu (ms)"), "BahasaMelayu(ms)");
    // A lone lead byte is not a space, whatever follows it.
    EXPECT_EQ(base::TrimWhiteSpace("\xC2 "), "\xC2");
}

}  // namespace
