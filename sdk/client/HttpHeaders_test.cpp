// Header names: body headers, tokens, and the standard reason phrases.
#include <gtest/gtest.h>

#include "sdk/client/HttpHeaders.h"

using namespace Tavro::Runtime;

TEST(HttpHeaders, NamesAndPhrases) {
    EXPECT_EQ(StandardReasonPhrase(404), "Not Found");
    EXPECT_TRUE(IsContentHeaderName("content-type"));
    EXPECT_FALSE(IsHeaderToken("Bad Name"));
}
