// Which cookies a server may set and which go with a request.
#include <gtest/gtest.h>

#include "sdk/client/Cookies.h"

using namespace Tavro::Runtime;

TEST(CookieContainer, DomainPathSecureAndExpiry) {
    CookieContainer jar;
    auto site = Uri::Parse("https://api.game.test/v1/users/me");
    jar.SetCookies(site, "host=1");                                  // host-only, path /v1/users
    jar.SetCookies(site, "wide=2; Domain=.game.test; Path=/");
    jar.SetCookies(site, "secure=3; Secure; Path=/");
    jar.SetCookies(site, "other=4; Domain=evil.test");               // another site: refused
    jar.SetCookies(site, "gone=5; Max-Age=0");
    jar.SetCookies(site, "old=6; Expires=Wed, 21 Oct 2015 07:28:00 GMT");
    EXPECT_EQ(jar.GetCookieHeader(site), "host=1; wide=2; secure=3");
    EXPECT_EQ(jar.GetCookieHeader(Uri::Parse("http://cdn.game.test/")), "wide=2");
    EXPECT_EQ(jar.GetCookieHeader(Uri::Parse("https://api.game.test/v1/usersX")), "wide=2; secure=3");
    jar.SetCookies(site, "wide=7; Domain=game.test; Path=/");        // replaces by name, domain and path
    EXPECT_EQ(jar.GetCookieHeader(Uri::Parse("http://game.test/")), "wide=7");
    jar.SetCookies(site, "wide=; Domain=game.test; Path=/; Max-Age=-1");
    EXPECT_EQ(jar.GetCookieHeader(Uri::Parse("http://game.test/")), "");
    EXPECT_EQ(jar.Count(), 2u);
}

// An empty container answers without its lock: the answer follows the last cookie out and the
// first one back in, by either way of adding.
TEST(CookieContainer, EmptyAgainAfterTheLastCookieExpiresAndFilledAgainAfter) {
    CookieContainer jar;
    auto site = Uri::Parse("http://api.game.test/");
    EXPECT_TRUE(jar.GetCookies(site).empty());
    jar.SetCookies(site, "only=1");
    EXPECT_EQ(jar.GetCookieHeader(site), "only=1");
    jar.SetCookies(site, "only=; Max-Age=0");
    EXPECT_EQ(jar.GetCookieHeader(site), "");
    EXPECT_EQ(jar.Count(), 0u);
    Cookie c;
    c.Name = "back";
    c.Value = "2";
    jar.Add(site, c);
    EXPECT_EQ(jar.GetCookieHeader(site), "back=2");
}
