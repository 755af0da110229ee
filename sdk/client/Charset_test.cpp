// A received body's text: the charset of its Content-Type, else its byte-order mark.
#include <gtest/gtest.h>

#include <random>

#include "base/Format.h"
#include "sdk/client/Charset.h"
#include "sdk/client/Http.h"

using namespace Tavro::Runtime;

TEST(HttpContent, TextDecoding) {
    HttpContent c;
    c.Body = std::string("\xFF\xFEh\0i\0", 6);
    EXPECT_EQ(c.ReadAsString(), "hi");
    c.Body = "plain";
    c.Headers = {{"content-type", {"text/plain; charset=\"utf-8\""}}};
    EXPECT_EQ(c.ReadAsString(), "plain");
}

namespace {
// The charset a Content-Type names, read the plain way: the whole type in lower case, then searched.
std::string ReferenceCharset(const std::string& contentType) {
    auto lower = base::AsciiLowerText(contentType);
    auto at = lower.find("charset=");
    if (at == std::string::npos) return {};
    std::string cs = lower.substr(at + 8);
    cs = cs.substr(0, cs.find(';'));
    auto first = cs.find_first_not_of(" \t");
    auto last = cs.find_last_not_of(" \t\r\n");
    cs = first == std::string::npos ? std::string() : cs.substr(first, last - first + 1);
    if (cs.size() >= 2 && cs.front() == '"' && cs.back() == '"') cs = cs.substr(1, cs.size() - 2);
    return cs;
}
}  // namespace

// The body "\xE9A\0" reads differently under each charset family, so the text tells which one
// the content type was taken to name.
TEST(HttpContent, CharsetAgreesWithAPlainReadingOnSeededRandomContentTypes) {
    const std::string body("\xE9" "A\0", 3);
    const std::vector<std::string> pieces = {"text/plain", "application/json", ";", " ", "\t", "\"", "charset=", "CharSet=",
                                             "CHARSET=", "utf-8", "UTF-16", "utf-16le", "utf-16BE", "Unicode",
                                             "iso-8859-1", "Latin1", "US-ASCII", "ascii", "x", "=", "char", "set="};
    std::mt19937 random(20261228);
    for (int i = 0; i < 4000; ++i) {
        std::string type;
        for (int n = static_cast<int>(random() % 7); n >= 0; --n) type += pieces[random() % pieces.size()];
        std::string reference = ReferenceCharset(type);
        // Quoted, so that the reference comes back from it exactly.
        std::string canonical = "text/plain; charset=\"" + reference + "\"";
        std::string expected = DecodeBodyText(body, reference.empty() ? std::nullopt : std::optional<std::string_view>(canonical));
        ASSERT_EQ(DecodeBodyText(body, type), expected) << "content type: " << type;
    }
}
