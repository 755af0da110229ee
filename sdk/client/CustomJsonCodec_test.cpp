// The file name of a "Content-Disposition" header, found without a regex engine.
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "sdk/client/ClientUtils.h"
#include "sdk/client/CustomJsonCodec.h"

using namespace Tavro::Runtime;

namespace {

std::shared_ptr<HttpResponseMessage> WithHeader(std::string name, std::string value) {
    auto r = std::make_shared<HttpResponseMessage>();
    r->Content = std::make_shared<HttpContent>();
    r->Content->Headers.push_back({std::move(name), {std::move(value)}});
    return r;
}

// The pattern the header was once read with; short lines only (it recurses per character).
std::optional<std::string> ByRegex(const std::string& name, const std::string& value) {
    static const std::regex pattern(R"re(Content-Disposition=.*filename=['"]?([^'"\s]+)['"]?$)re",
                                    std::regex::ECMAScript | std::regex::icase);
    std::string line = name + "=" + value;
    std::smatch m;
    if (!std::regex_search(line, m, pattern)) return std::nullopt;
    return ClientUtilsCore::SanitizeFilename(m[1].str());
}

}  // namespace

TEST(FileNameOf, AgreesWithTheRegexOnSeededRandomLines) {
    // Pieces that make the regex backtrack: repeated keys, quotes, blanks, line breaks, case.
    const std::vector<std::string> pieces = {"filename=", "FileName=", "content-disposition=", "Content-Disposition=",
                                             "\"", "'", " ", "\t", "\r", "\n", "a", "b.pdf", "/", "\\", ";", "=", ","};
    std::mt19937 random(20261227);
    for (int round = 0; round < 20000; ++round) {
        std::string value;
        int count = static_cast<int>(random() % 9);
        for (int i = 0; i < count; ++i) value += pieces[random() % pieces.size()];
        std::string name = random() % 3 == 0 ? "X-Other" : "Content-Disposition";
        auto expected = ByRegex(name, value);
        auto found = CustomJsonCodec::FileNameOf(*WithHeader(name, value));
        ASSERT_EQ(found, expected) << name << ": [" << value << "]";
    }
}

TEST(FileNameOf, HostileLongHeadersAreReadInOnePass) {
    // Each of these once ran the regex engine out of stack.
    const std::string filler(50'000, 'x');
    struct Case {
        std::string value;
        std::optional<std::string> name;
    };
    const Case cases[] = {
        {"attachment; filename=" + filler, filler},
        {"attachment; filename=\"" + filler + " \"", std::nullopt},
        {std::string(50'000, ' ') + "filename=r.pdf", "r.pdf"},
    };
    for (auto& c : cases) EXPECT_EQ(CustomJsonCodec::FileNameOf(*WithHeader("Content-Disposition", c.value)), c.name);
    std::string manyKeys;
    for (int i = 0; i < 10'000; ++i) manyKeys += "filename=";
    EXPECT_EQ(CustomJsonCodec::FileNameOf(*WithHeader("Content-Disposition", manyKeys + "a\"")), "a");
}
