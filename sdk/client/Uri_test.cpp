// URI parsing, and the redacted form that keeps secrets out of messages.
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "sdk/client/Http.h"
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

// A request's parse follows its own text, also when requests on one thread take turns between
// URIs (their parses are shared) and when a request's URI is changed after it was read.
TEST(Uri, RequestTargetFollowsItsOwnText) {
    HttpRequestMessage a, b;
    a.RequestUri = "http://one.test/a?x=1";
    b.RequestUri = "https://Two.Test:8443/b";
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_EQ(a.Target().Host, "one.test");
        EXPECT_EQ(a.Target().PathAndQuery, "/a?x=1");
        EXPECT_EQ(b.Target().Host, "two.test");
        EXPECT_EQ(b.Target().Port, 8443);
    }
    a.RequestUri = "http://one.test/c";
    EXPECT_EQ(a.Target().PathAndQuery, "/c");
    EXPECT_EQ(a.Target().Text, "http://one.test/c");
    a.RequestUri = "not a uri";
    EXPECT_THROW(a.Target(), base::InvalidOperationException);
    EXPECT_EQ(b.Target().Text, "https://Two.Test:8443/b");  // a failed parse leaves the others alone
}
