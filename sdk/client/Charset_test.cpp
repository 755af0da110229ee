// A received body's text: the charset of its Content-Type, else its byte-order mark.
#include <gtest/gtest.h>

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
