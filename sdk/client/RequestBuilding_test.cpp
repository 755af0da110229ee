// NewRequest: URL building, header placement and the body kinds.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "sdk/client/namespaces/BConfigApi.h"

using namespace Tavro::Runtime;
namespace Cfg = Tavro::BConfigApi::Client;

namespace {
// GoogleTest builds a new fixture for each test, so default headers set on config in one test do
// not carry into the next. The tests inspect the request that NewRequest returns and send nothing.
struct RequestBuilding : ::testing::Test {
    Cfg::ApiClient client{std::optional<std::string>("https://config.test")};
    std::shared_ptr<Cfg::Configuration> config = std::make_shared<Cfg::Configuration>();
    std::string HeaderOf(const HttpRequestMessage& r, const std::string& name) {
        for (auto& [n, v] : r.Headers)
            if (n == name) return v;
        return "<none>";
    }
};
}  // namespace

TEST_F(RequestBuilding, PathAndQueryAreEscaped) {
    RequestOptions o;
    o.PathParameters.Add("info", "a/b {c}");
    // Both {info} placeholders take the value, and {missing}, which has no parameter, stays as
    // written. The slash in the value becomes %2F, so it remains one path segment, and its braces
    // become %7B and %7D.
    auto r = client.NewRequest(HttpMethod::Get(), "/v1/buildinfo/{info}/{info}/{missing}", o, config);
    EXPECT_EQ(r->RequestUri, "https://config.test/v1/buildinfo/a%2Fb%20%7Bc%7D/a%2Fb%20%7Bc%7D/{missing}");

    RequestOptions q;
    q.QueryParameters.Add("name", "my file");
    q.QueryParameters.Add("category", "ui");
    q.QueryParameters.Add("level", "3");
    // An empty value still sends its name and "=". The pairs keep the order they were added in,
    // not an alphabetical one.
    q.QueryParameters.Add("odd key", "");
    EXPECT_EQ(client.NewRequest(HttpMethod::Get(), "/v1/localization-data", q, config)->RequestUri,
              "https://config.test/v1/localization-data?name=my%20file&category=ui&level=3&odd key=");
    EXPECT_EQ(client.NewRequest(HttpMethod::Get(), "/plain", RequestOptions(), config)->RequestUri, "https://config.test/plain");

    // One or two dots alone in a path segment mean "here" and "parent" in a URL, so they are sent
    // as percent codes. Three dots have no such meaning and stay as they are.
    for (auto [value, expected] : {std::pair{".", "%2E"}, std::pair{"..", "%2E%2E"}, std::pair{"...", "..."}}) {
        RequestOptions d;
        d.PathParameters.Add("tag", value);
        EXPECT_EQ(client.NewRequest(HttpMethod::Get(), "/configs/{tag}", d, config)->RequestUri,
                  std::string("https://config.test/configs/") + expected);
    }
}

TEST_F(RequestBuilding, HeadersGoAfterUserAgentAndDefaultsBodyHeadersStayWithTheBody) {
    config->DefaultHeaders()->Set("X-Default", "d");
    RequestOptions o;
    o.HeaderParameters.Add("Content-Type", "application/json");
    o.HeaderParameters.Add("Accept", "application/json");
    // A space is not allowed in an HTTP header name. The entry is dropped without an error and the
    // rest of the request is still built.
    o.HeaderParameters.Add("Bad Name", "skipped");
    o.Data = Json{{"a", 1}};
    auto r = client.NewRequest(HttpMethod::Post(), "/x", o, config);
    std::vector<std::string> names;
    for (auto& [n, v] : r->Headers) names.push_back(n);
    // Content-Type is absent because it describes the body: it moves to r->Content, where the
    // charset is added to it.
    EXPECT_EQ(names, (std::vector<std::string>{"User-Agent", "X-Default", "Accept"}));
    ASSERT_TRUE(r->Content);
    EXPECT_EQ(r->Content->Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r->Content->Body, R"({"a":1})");

    // The same options worked above. A Content-Type among the default headers makes NewRequest
    // throw, while one in HeaderParameters goes to the body.
    config->DefaultHeaders()->Set("Content-Type", "text/plain");
    EXPECT_THROW(client.NewRequest(HttpMethod::Post(), "/x", o, config), base::InvalidOperationException);
}

TEST_F(RequestBuilding, BodyKinds) {
    RequestOptions none;
    none.HeaderParameters.Add("Content-Type", "application/json");
    EXPECT_FALSE(client.NewRequest(HttpMethod::Post(), "/x", none, config)->Content);

    RequestOptions text;
    text.Data = std::string("hi");
    EXPECT_EQ(client.NewRequest(HttpMethod::Post(), "/x", text, config)->Content->Body, "\"hi\"");

    RequestOptions raw;
    // A FileParameter given as Data is sent as its stream's bytes, without JSON quoting. The
    // image/png given with it does not reach the header, which is application/octet-stream.
    raw.Data = std::make_shared<FileParameter>("n.bin", "image/png", std::make_shared<std::istringstream>("RAW"));
    auto r = client.NewRequest(HttpMethod::Post(), "/x", raw, config);
    EXPECT_EQ(r->Content->Body, "RAW");
    EXPECT_EQ(r->Content->Header("Content-Type"), "application/octet-stream");

    RequestOptions form;
    form.HeaderParameters.Add("Content-Type", "application/x-www-form-urlencoded");
    form.FormParameters.Add("a b", "c&d");
    form.FormParameters.Add("e", "f");
    // Form encoding writes a space as "+" and the "&" inside a value as %26, so the plain "&" can
    // only separate pairs.
    EXPECT_EQ(client.NewRequest(HttpMethod::Post(), "/x", form, config)->Content->Body, "a+b=c%26d&e=f");

    RequestOptions cased;
    cased.HeaderParameters.Add("Content-Type", "Multipart/Form-Data");
    cased.Data = Json{{"json", true}};
    EXPECT_EQ(client.NewRequest(HttpMethod::Post(), "/x", cased, config)->Content->Body, R"({"json":true})");

    RequestOptions cookies;
    EXPECT_FALSE(client.NewRequest(HttpMethod::Get(), "/x", cookies, config)->Properties.count("CookieContainer"));
}

TEST_F(RequestBuilding, MultipartBodyFramingAndEscapedNames) {
    RequestOptions o;
    o.HeaderParameters.Add("Content-Type", "multipart/form-data");
    o.FormParameters.Add("note", "hello");
    // The quote and line break test header framing. In filename the quote gets a backslash and CR
    // LF becomes %0D%0A, so the name cannot start a header line of its own; filename*
    // percent-encodes the quote, colon and space as well.
    o.FileParameters.Add("file", std::make_shared<FileParameter>("we\"ird\r\nX-Evil: 1.bin", "application/octet-stream",
                                                                 std::make_shared<std::istringstream>("DATA")));
    // Data does not appear in the expected body: a multipart request is built from the form
    // parameters, then the files.
    o.Data = Json{{"ignored", 1}};
    auto content = client.NewRequest(HttpMethod::Post(), "/v1/localization-data", o, config)->Content;
    auto type = *content->Header("Content-Type");
    std::smatch m;
    // The boundary is nine dashes and an upper-case GUID of 36 characters, which gives the 45
    // checked below. It differs on each run, so the expected body is assembled from the matched
    // text.
    ASSERT_TRUE(std::regex_match(type, m, std::regex(R"re(multipart/form-data; boundary="(-{9}[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12})")re")));
    std::string b = m[1];
    EXPECT_EQ(b.size(), 45u);
    EXPECT_EQ(content->Body,
              "--" + b + "\r\n"
              "Content-Type: text/plain; charset=utf-8\r\n"
              "Content-Disposition: form-data; name=note\r\n\r\n"
              "hello\r\n"
              "--" + b + "\r\n"
              "Content-Type: application/octet-stream\r\n"
              "Content-Disposition: form-data; name=file; filename=\"we\\\"ird%0D%0AX-Evil: 1.bin\"; "
              "filename*=utf-8''we%22ird%0D%0AX-Evil%3A%201.bin\r\n\r\n"
              "DATA\r\n"
              "--" + b + "--\r\n");
    auto other = client.NewRequest(HttpMethod::Post(), "/v1/localization-data", o, config)->Content->Header("Content-Type");
    EXPECT_NE(other, type);

    RequestOptions blank;
    blank.HeaderParameters.Add("Content-Type", "multipart/form-data");
    // The file itself is acceptable here; the blank part name is what gets refused.
    blank.FileParameters.Add(" ", std::make_shared<FileParameter>(std::make_shared<std::istringstream>("x")));
    EXPECT_THROW(client.NewRequest(HttpMethod::Post(), "/x", blank, config), base::ArgumentException);
}

TEST(ApiClientConstruction, ArgumentChecksAndOwnership) {
    EXPECT_THROW(Cfg::ApiClient(std::optional<std::string>("")), base::ArgumentException);
    EXPECT_THROW(Cfg::ApiClient(std::optional<std::string>()), base::ArgumentException);
    try {
        // Both arguments are bad, so the exception type shows that the null client is checked
        // before the empty URL.
        Cfg::ApiClient c(std::shared_ptr<HttpClient>(), std::optional<std::string>(""));
        ADD_FAILURE();
    } catch (const base::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "client cannot be null");
    }
    auto shared = std::make_shared<HttpClient>();
    {
        Cfg::ApiClient borrowed(shared, std::optional<std::string>("https://x"));
        EXPECT_EQ(borrowed.HttpClientHandler_(), nullptr);
        // The client is disposed here and then destroyed at the end of the block; neither may
        // close the shared HttpClient.
        borrowed.Dispose();
    }
    EXPECT_FALSE(shared->IsDisposed());  // a caller's client stays the caller's
    Cfg::ApiClient owning(std::optional<std::string>("https://x"));
    owning.Dispose();
    // A second Dispose must do no harm, and the disposed HttpClient must still be reachable for
    // the check below.
    owning.Dispose();
    EXPECT_TRUE(owning.HttpClient_()->IsDisposed());
    Cfg::ApiClient fromGlobal;
    EXPECT_EQ(fromGlobal.BaseUrl(), *Cfg::GlobalConfiguration::Instance()->BasePath());
}
