// URI parsing, and the redacted form that keeps secrets out of messages.
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "sdk/client/Uri.h"

using namespace Tavro::Runtime;

TEST(Uri, ParsingAndRedaction) {
    auto u = Uri::Parse("HTTPS://Api.Test:8443/a/b?x=1#frag");
    EXPECT_EQ(u.Scheme, "https");
    EXPECT_EQ(u.Host, "api.test");
    EXPECT_EQ(u.Port, 8443);
    EXPECT_EQ(u.PathAndQuery, "/a/b?x=1");
    EXPECT_EQ(Uri::Parse("http://h").Port, 80);
    EXPECT_THROW(Uri::Parse("/relative"), base::InvalidOperationException);
    EXPECT_THROW(Uri::Parse("ftp://h/x"), base::ArgumentException);
    EXPECT_EQ(Uri::Redacted("https://h/token?refresh_token=abc&grant=x&flag"), "https://h/token?refresh_token=&grant=&flag");
    EXPECT_EQ(Uri::Redacted("https://h/p"), "https://h/p");
    EXPECT_EQ(Uri::Redacted("https://user:secret@h:8443/p?k=v"), "https://h:8443/p?k=");
    EXPECT_EQ(Uri::Redacted("http://user:p@ss@h"), "http://h");
    EXPECT_EQ(Uri::Redacted("https://h/p?mail=a@b"), "https://h/p?mail=");
}
