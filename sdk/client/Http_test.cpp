// The HTTP layer's own rules: cookie matching, URI parsing and redaction, body text.
#include <gtest/gtest.h>

#include "sdk/client/Http.h"

using namespace Tavro::Runtime;

TEST(CookieContainer, DomainPathSecureAndExpiry) {
    CookieContainer jar;
    // A cookie without a Path takes the directory of this URI, so "/v1/users/me" gives
    // "/v1/users".
    auto site = Uri::Parse("https://api.game.test/v1/users/me");
    jar.SetCookies(site, "host=1");                                  // host-only, path /v1/users
    jar.SetCookies(site, "wide=2; Domain=.game.test; Path=/");
    jar.SetCookies(site, "secure=3; Secure; Path=/");
    jar.SetCookies(site, "other=4; Domain=evil.test");               // another site: refused
    jar.SetCookies(site, "gone=5; Max-Age=0");
    jar.SetCookies(site, "old=6; Expires=Wed, 21 Oct 2015 07:28:00 GMT");
    // The refused cookie and the two expired ones are missing; the rest come in the order they
    // were set.
    EXPECT_EQ(jar.GetCookieHeader(site), "host=1; wide=2; secure=3");
    // Only the domain-wide cookie reaches a sibling host: "host" is bound to api.game.test, and
    // "secure" would also need https.
    EXPECT_EQ(jar.GetCookieHeader(Uri::Parse("http://cdn.game.test/")), "wide=2");
    // "/v1/usersX" begins with "/v1/users" but no slash follows, so the path does not match and
    // "host" is held back.
    EXPECT_EQ(jar.GetCookieHeader(Uri::Parse("https://api.game.test/v1/usersX")), "wide=2; secure=3");
    jar.SetCookies(site, "wide=7; Domain=game.test; Path=/");        // replaces by name, domain and path
    EXPECT_EQ(jar.GetCookieHeader(Uri::Parse("http://game.test/")), "wide=7");
    // A negative Max-Age removes the stored cookie, which leaves "host" and "secure" for the count
    // below.
    jar.SetCookies(site, "wide=; Domain=game.test; Path=/; Max-Age=-1");
    EXPECT_EQ(jar.GetCookieHeader(Uri::Parse("http://game.test/")), "");
    EXPECT_EQ(jar.Count(), 2u);
}

TEST(Uri, ParsingAndRedaction) {
    auto u = Uri::Parse("HTTPS://Api.Test:8443/a/b?x=1#frag");
    EXPECT_EQ(u.Scheme, "https");
    EXPECT_EQ(u.Host, "api.test");
    EXPECT_EQ(u.Port, 8443);
    EXPECT_EQ(u.PathAndQuery, "/a/b?x=1");
    EXPECT_EQ(Uri::Parse("http://h").Port, 80);
    // The two failures differ in type: a text without a scheme is an invalid operation, an
    // unsupported scheme a bad argument.
    EXPECT_THROW(Uri::Parse("/relative"), base::InvalidOperationException);
    EXPECT_THROW(Uri::Parse("ftp://h/x"), base::ArgumentException);
    // Redaction empties each query value but keeps its name, and "flag", which has no value, stays
    // as it is.
    EXPECT_EQ(Uri::Redacted("https://h/token?refresh_token=abc&grant=x&flag"), "https://h/token?refresh_token=&grant=&flag");
    EXPECT_EQ(Uri::Redacted("https://h/p"), "https://h/p");
    EXPECT_EQ(Uri::Redacted("https://user:secret@h:8443/p?k=v"), "https://h:8443/p?k=");
    // The user info ends at the last @ before the host, so a password holding an @ does not leak
    // its tail.
    EXPECT_EQ(Uri::Redacted("http://user:p@ss@h"), "http://h");
    EXPECT_EQ(Uri::Redacted("https://h/p?mail=a@b"), "https://h/p?mail=");
}

TEST(HttpContent, TextDecoding) {
    HttpContent c;
    // The length is given because the text holds NULs, which would otherwise end it early. FF FE
    // is the UTF-16 little-endian byte order mark, and it alone selects the decoding, as no header
    // is set yet.
    c.Body = std::string("\xFF\xFEh\0i\0", 6);
    EXPECT_EQ(c.ReadAsString(), "hi");
    c.Body = "plain";
    c.Headers = {{"content-type", {"text/plain; charset=\"utf-8\""}}};
    EXPECT_EQ(c.ReadAsString(), "plain");
    EXPECT_EQ(StandardReasonPhrase(404), "Not Found");
    EXPECT_TRUE(IsContentHeaderName("content-type"));
    EXPECT_FALSE(IsHeaderToken("Bad Name"));
}
