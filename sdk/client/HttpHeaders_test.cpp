// Header names: body headers, tokens, and the standard reason phrases.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "sdk/client/HttpHeaders.h"

using namespace Tavro::Runtime;

TEST(HttpHeaders, NamesAndPhrases) {
    EXPECT_EQ(StandardReasonPhrase(404), "Not Found");
    EXPECT_TRUE(IsContentHeaderName("content-type"));
    EXPECT_FALSE(IsHeaderToken("Bad Name"));
}

// The body-header names are told apart by length first; held against the plain list on every
// name in random case and on seeded near-misses of each (a letter changed, dropped or added).
TEST(HttpHeaders, BodyHeaderNamesMatchThePlainListOnSeededNearMisses) {
    const std::vector<std::string> names = {"Allow", "Content-Disposition", "Content-Encoding", "Content-Language",
                                            "Content-Length", "Content-Location", "Content-MD5", "Content-Range",
                                            "Content-Type", "Expires", "Last-Modified"};
    auto reference = [&](const std::string& candidate) {
        for (auto& n : names) {
            if (n.size() != candidate.size()) continue;
            bool same = true;
            for (std::size_t i = 0; i < n.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(n[i])) != std::tolower(static_cast<unsigned char>(candidate[i]))) same = false;
            if (same) return true;
        }
        return false;
    };
    std::mt19937 random(20261228);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::string letters = "abcdeilmnoprstxyADELMT-5";
    for (int round = 0; round < 4000; ++round) {
        std::string candidate = names[pick(names.size())];
        for (auto& c : candidate)
            if (pick(2)) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        switch (pick(4)) {
            case 0: break;  // the name itself
            case 1: candidate[pick(candidate.size())] = letters[pick(letters.size())]; break;
            case 2: candidate.erase(pick(candidate.size()), 1); break;
            case 3: candidate.insert(pick(candidate.size() + 1), 1, letters[pick(letters.size())]); break;
        }
        EXPECT_EQ(IsContentHeaderName(candidate), reference(candidate)) << candidate;
    }
    EXPECT_FALSE(IsContentHeaderName(""));
    EXPECT_FALSE(IsContentHeaderName("Content-Type "));
}
