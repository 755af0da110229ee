// Service configuration: defaults, writers' rules, API keys, merging over the
// process-wide default, server URL resolution and the default exception factory.
#include <gtest/gtest.h>

#include <filesystem>

#include "sdk/client/namespaces/BAuthServer.h"
#include "sdk/client/namespaces/BConfigApi.h"
#include "sdk/client/namespaces/BCrossPromotionApi.h"
#include "sdk/client/namespaces/BUserApi.h"

using namespace Tavro::Runtime;
namespace Auth = Tavro::BAuthServer::Client;
namespace User = Tavro::BUserApi::Client;
namespace Cross = Tavro::BCrossPromotionApi::Client;

namespace {
// Only builds a path; nothing is created here. The process id keeps parallel test runs apart, and
// callers remove what they create.
std::string TempDir(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("quarry-config-test-" + name + "-" + std::to_string(::getpid()))).string();
}
// Returns a shared map so that a test can keep its own pointer and change the entries after
// handing them over, which is how copying is told from sharing.
StringMapPtr Map(std::initializer_list<StringMap::Entry> entries) { return std::make_shared<StringMap>(entries); }
}  // namespace

TEST(Configuration, DefaultsOfAFreshConfiguration) {
    Auth::Configuration c;
    EXPECT_EQ(c.Timeout(), std::chrono::seconds(100));
    EXPECT_EQ(c.DateTimeFormat(), "o");
    EXPECT_EQ(c.DefaultHeaders()->Count(), 0u);
    EXPECT_EQ(c.ApiKey()->Count(), 0u);
    EXPECT_EQ(c.ApiKeyPrefix()->Count(), 0u);
    EXPECT_TRUE(c.OperationServers()->empty());
    ASSERT_EQ(c.Servers()->size(), 2u);
    EXPECT_EQ((*c.Servers())[0]["description"], "No description provided");
    EXPECT_EQ((*c.Servers())[1]["url"], "http://localhost:8080");
    EXPECT_FALSE(c.AccessToken());
    EXPECT_FALSE(c.UseDefaultCredentials());
    EXPECT_EQ(c.UserAgent(), "Tavro-Api-Client%2F1.0.0%2Fcpp");
    EXPECT_EQ(c.TempFolderPath(), PlatformTempPath());
    // Server 0 and the base path must agree by default, so a request resolves to the same address
    // whichever of the two it reads.
    EXPECT_EQ(c.GetServerUrl(0), *c.BasePath());
}

TEST(Configuration, BaseUrlsAreSettingsPerService) {
    // The override is process-wide and looked up by service name. It has to be set before the User
    // configuration is constructed and cleared at the end, or later tests in this process would
    // see it.
    ServiceBaseUrls::SetBaseUrl("BUserApi", "https://users.test");
    EXPECT_EQ(User::Configuration().BasePath(), "https://users.test");
    EXPECT_NE(Auth::Configuration().BasePath(), "https://users.test");
    ServiceBaseUrls::ClearOverrides();
}

TEST(Configuration, FourArgumentConstructorChecksAndCopies) {
    try {
        // Three maps are null here as well, yet the error names basePath: the blank check runs
        // before the null checks. A text of spaces counts as blank.
        Auth::Configuration c(nullptr, nullptr, nullptr, "   ");
        ADD_FAILURE();
    } catch (const base::ArgumentException& e) {
        EXPECT_EQ(e.ParamName(), "basePath");
        EXPECT_STREQ(e.what(), "The provided basePath is invalid.");
    }
    try {
        // With a usable base path and two null maps, defaultHeaders is the one reported, so it is
        // checked ahead of the API key map.
        Auth::Configuration c(nullptr, nullptr, Map({}), "https://x");
        ADD_FAILURE();
    } catch (const base::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "defaultHeaders");
    }
    auto apiKey = Map({{"k", "1"}});
    // The constructor copies the entries, so "later" stays out. The writer used further down
    // stores the pointer itself, so "after" shows through. Code that keeps a map after passing it
    // to the writer goes on editing the configuration.
    Auth::Configuration c(Map({}), apiKey, Map({}), "https://x");
    apiKey->Set("later", "2");
    EXPECT_FALSE(c.ApiKey()->ContainsKey("later"));
    c.ApiKey(apiKey);
    apiKey->Set("after", "3");
    EXPECT_TRUE(c.ApiKey()->ContainsKey("after"));
}

TEST(Configuration, ApiKeyWithPrefix) {
    // Covers the four combinations of present and absent. A prefix without a key still yields "P "
    // with its trailing space, while a missing prefix adds no space, and only when both are
    // missing is the result absent.
    struct Case {
        std::optional<std::string> key, prefix, expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {"K", std::nullopt, "K"},
        {std::nullopt, "P", "P "},
        {"K", "P", "P K"},
    };
    for (auto& c : cases) {
        Auth::Configuration config;
        if (c.key) config.AddApiKey("X-GAME-ID", *c.key);
        if (c.prefix) config.AddApiKeyPrefix("X-GAME-ID", *c.prefix);
        EXPECT_EQ(config.GetApiKeyWithPrefix("X-GAME-ID"), c.expected);
    }
    Auth::Configuration config;
    // Adding under an existing name overwrites the value instead of throwing or keeping the first.
    config.AddApiKey("a", "1");
    config.AddApiKey("a", "2");
    EXPECT_EQ(config.ApiKey()->Get("a"), "2");
}

TEST(Configuration, WritersRules) {
    Auth::Configuration c;
    // The pointer is kept to show that a refused write leaves the earlier map in place, not an
    // empty or half-changed one.
    auto before = c.ApiKey();
    try {
        c.ApiKey(nullptr);
        ADD_FAILURE();
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "ApiKey collection may not be null.");
    }
    EXPECT_EQ(c.ApiKey(), before);
    EXPECT_THROW(c.ApiKeyPrefix(nullptr), base::InvalidOperationException);
    EXPECT_THROW(c.Servers(nullptr), base::InvalidOperationException);
    EXPECT_THROW(c.OperationServers(nullptr), base::InvalidOperationException);

    // An empty format is not stored; it brings back the default "o".
    c.DateTimeFormat("");
    EXPECT_EQ(c.DateTimeFormat(), "o");
    c.DateTimeFormat("yyyy");
    EXPECT_EQ(c.DateTimeFormat(), "yyyy");

    c.TempFolderPath("");
    EXPECT_EQ(c.TempFolderPath(), PlatformTempPath());
    // Two missing levels are used, and any leftover is removed first, so the directory can exist
    // afterwards only because the writer created the whole chain.
    auto dir = TempDir("writer") + "/nested";
    std::filesystem::remove_all(TempDir("writer"));
    c.TempFolderPath(dir);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    EXPECT_EQ(c.TempFolderPath(), dir + "/");
    // The stored path ends in exactly one slash, whether or not the caller supplied it, so a file
    // name can be appended directly.
    c.TempFolderPath(dir + "/");
    EXPECT_EQ(c.TempFolderPath(), dir + "/");
    std::filesystem::remove_all(TempDir("writer"));

    // This writer stores the caller's pointer without copying, and DefaultHeaders reads the same
    // map back.
    auto headers = Map({{"a", "b"}});
    c.DefaultHeader(headers);
    EXPECT_EQ(c.DefaultHeaders(), headers);
}

TEST(ConfigurationMerge, NullInputsAndMapUnion) {
    auto first = std::make_shared<Auth::Configuration>();
    // With one side null the other comes back as the same object, not a copy, so changing the
    // result changes the input. With both null the caller gets the process-wide default itself.
    EXPECT_EQ(Auth::Configuration::MergeConfigurations(first, nullptr), first);
    EXPECT_EQ(Auth::Configuration::MergeConfigurations(nullptr, nullptr), Auth::GlobalConfiguration::Instance());

    auto second = std::make_shared<Auth::Configuration>();
    // The second map wins for "b", which keeps its place from the first map while new names follow
    // in their own order. Names are case-sensitive, so "B" is a separate entry: a=1, b=3, c=4,
    // B=5.
    first->ApiKey(Map({{"a", "1"}, {"b", "2"}}));
    second->ApiKey(Map({{"b", "3"}, {"c", "4"}, {"B", "5"}}));
    first->DefaultHeaders(Map({{"h", "first"}}));
    auto merged = Auth::Configuration::MergeConfigurations(first, second);
    auto keys = merged->ApiKey()->Entries();
    EXPECT_EQ(keys, (std::vector<StringMap::Entry>{{"a", "1"}, {"b", "3"}, {"c", "4"}, {"B", "5"}}));
    // The merged maps are separate from both inputs: an addition to the result does not reach the
    // first, and a later addition to the second does not reach the result.
    merged->DefaultHeaders()->Set("new", "x");
    EXPECT_FALSE(first->DefaultHeaders()->ContainsKey("new"));
    second->ApiKey()->Set("late", "y");
    EXPECT_FALSE(merged->ApiKey()->ContainsKey("late"));
    EXPECT_EQ(typeid(*merged), typeid(Auth::Configuration));
}

TEST(ConfigurationMerge, SettingsSecondWinsUnlessAbsent) {
    auto first = std::make_shared<Auth::Configuration>();
    auto second = std::make_shared<Auth::Configuration>();
    first->BasePath("https://first");
    // Only a setting that can be absent falls back to the first configuration. BasePath and
    // AccessToken are absent in the second, so the first's values survive. Timeout and
    // UseDefaultCredentials hold a value at all times, so the second's defaults, 100 seconds and
    // false, replace 30 seconds and true.
    second->BasePath(std::nullopt);
    first->Timeout(std::chrono::seconds(30));
    first->UseDefaultCredentials(true);
    first->AccessToken("token");
    // The server lists do not take part in the merge: the second's empty list and its "op" entry
    // are both left out, and the result has the two default servers.
    second->Servers(std::make_shared<ServerList>());
    (*second->OperationServers())["op"] = {};
    auto merged = Auth::Configuration::MergeConfigurations(first, second);
    EXPECT_EQ(merged->BasePath(), "https://first");
    EXPECT_EQ(merged->Timeout(), std::chrono::seconds(100));
    EXPECT_FALSE(merged->UseDefaultCredentials());
    EXPECT_EQ(merged->AccessToken(), "token");
    EXPECT_EQ(std::dynamic_pointer_cast<Auth::Configuration>(merged)->Servers()->size(), 2u);
    EXPECT_TRUE(merged->OperationServers()->empty());

    second->BasePath("");
    EXPECT_EQ(Auth::Configuration::MergeConfigurations(first, second)->BasePath(), "");

    auto dir = TempDir("merge");
    // Setting the folder creates it, so it is deleted before merging. Its return shows that the
    // merge creates the folder again for the new configuration.
    second->TempFolderPath(dir);
    std::filesystem::remove_all(dir);
    merged = Auth::Configuration::MergeConfigurations(first, second);
    EXPECT_TRUE(std::filesystem::is_directory(dir));
    std::filesystem::remove_all(dir);
}

TEST(GlobalConfiguration, EachNamespaceKeepsItsOwnDefault) {
    // The original default is held so that it can be put back at the end; the replacement would
    // otherwise stay in force for every later test in the process.
    auto authDefault = Auth::GlobalConfiguration::Instance();
    ASSERT_TRUE(authDefault);
    EXPECT_NE(std::dynamic_pointer_cast<Auth::GlobalConfiguration>(authDefault), nullptr);
    EXPECT_EQ(authDefault->Timeout(), std::chrono::seconds(100));

    auto replacement = std::make_shared<Auth::Configuration>();
    replacement->AccessToken("global");
    Auth::GlobalConfiguration::Instance(replacement);
    EXPECT_EQ(Auth::Configuration::MergeConfigurations(nullptr, nullptr), replacement);
    // The usual way to apply defaults is to merge the global one first with a specific one second.
    // The token survives because the fresh second configuration has none.
    EXPECT_EQ(Auth::Configuration::MergeConfigurations(Auth::GlobalConfiguration::Instance(),
                                                       std::make_shared<Auth::Configuration>())
                  ->AccessToken(),
              "global");
    // Replacing the default of one service must not leak into another, since each namespace has
    // its own instance.
    EXPECT_FALSE(User::GlobalConfiguration::Instance()->AccessToken());
    Auth::GlobalConfiguration::Instance(authDefault);
}

TEST(ServerUrl, IndexBoundsAndOperationLookup) {
    Auth::Configuration c;
    try {
        // Two default servers make 0 and 1 the valid indexes, so 2 is the first one past the end.
        // A negative index is refused in the same way.
        c.GetServerUrl(2);
        ADD_FAILURE();
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Invalid index 2 when selecting the server. Must be less than 2.");
    }
    EXPECT_THROW(c.GetServerUrl(-1), base::InvalidOperationException);
    // An unknown or absent operation gives no URL and its index is not checked, so even 99 does
    // not throw. Once an operation is registered the bounds apply, and an empty list rejects index
    // 0.
    EXPECT_FALSE(c.GetOperationServerUrl("any", 99));
    EXPECT_FALSE(c.GetOperationServerUrl(std::nullopt, 0));
    (*c.OperationServers())["empty"] = {};
    EXPECT_THROW(c.GetOperationServerUrl("empty", 0), base::InvalidOperationException);
}

TEST(ServerUrl, VariablesDefaultsAndAllowedValues) {
    // `a` appears twice in the template to show that every occurrence is replaced. It accepts any
    // value, whereas `b` is limited to y and z.
    auto entry = Json::parse(R"({"url":"{a}/{b}/{a}","variables":{
        "a":{"default_value":"x"},
        "b":{"default_value":"y","enum_values":["y","z"]}}})");
    auto servers = std::make_shared<ServerList>(ServerList{entry, Json::parse(R"({"url":"{a}"})")});
    struct Case {
        InputVariables input;
        std::string expected;
    };
    // Inputs override defaults one variable at a time: b=z gives x/z/x, and a=q changes both
    // places to q/y/q. A name the server does not declare is ignored.
    const Case cases[] = {{{}, "x/y/x"}, {{{"b", "z"}}, "x/z/x"}, {{{"a", "q"}}, "q/y/q"}, {{{"c", "ignored"}}, "x/y/x"}};
    Auth::Configuration c;
    c.Servers(servers);
    for (auto& k : cases) EXPECT_EQ(c.GetServerUrl(0, k.input), k.expected);
    // This server declares no variables, so its placeholder stays as written even though a value
    // is supplied.
    EXPECT_EQ(c.GetServerUrl(1, InputVariables{{"a", "v"}}), "{a}");
    try {
        c.GetServerUrl(0, InputVariables{{"b", "w"}});
        ADD_FAILURE();
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The variable `b` in the server URL has invalid value #w. Must be y, z");
    }
    // The configuration shares the list, so an entry added after the writer call makes index 2
    // valid at once.
    servers->push_back(Json::parse(R"({"url":"changed"})"));
    EXPECT_EQ(c.GetServerUrl(2), "changed");

    // The cross-promotion copy reads "enum_values" without asking whether it is there.
    Cross::Configuration cross;
    cross.Servers(servers);
    EXPECT_EQ(cross.GetServerUrl(0), "x/y/x");
    EXPECT_THROW(cross.GetServerUrl(0, InputVariables{{"a", "q"}}), base::KeyNotFoundException);
}

TEST(DefaultExceptionFactory, StatusesBelow400Pass) {
    // Zero counts as a pass like any status under 400, and the factory then returns a null
    // exception pointer.
    for (int status : {0, 200, 304, 399})
        EXPECT_FALSE(Auth::Configuration::DefaultExceptionFactory("Op", ApiResponse<std::string>(status, "")));
    auto error = Auth::Configuration::DefaultExceptionFactory("Op", ApiResponse<std::string>(400, ""));
    // The factory returns the error instead of throwing it; the caller has to rethrow.
    EXPECT_THROW(std::rethrow_exception(error), ApiException);
}

TEST(DebugReport, NamesTheServiceAndVersion) {
    auto report = Auth::Configuration::ToDebugReport();
    EXPECT_EQ(report.substr(0, report.find('\n')), "C++ SDK (Tavro.BAuthServer) Debug Report:");
    EXPECT_NE(report.find("    Version of the API: 31.0.0\n"), std::string::npos);
    // Checks that the package version line comes last, final line break included.
    EXPECT_TRUE(report.ends_with("    SDK Package Version: 1.0.0\n"));
}
