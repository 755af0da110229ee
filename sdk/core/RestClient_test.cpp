/*
 * Runs the REST client against a loopback server that hands out queued answers in order and
 * records the requests it receives. A test queues its answer before the call, because Get waits
 * for the result. It then checks the value or exception, and afterwards what reached the server.
 */
#include <gtest/gtest.h>

#include "sdk/core/RestClient.h"
#include "sdk/services/BTournamentApi/Model/Match.h"
#include "sdk/testing/LoopbackServer.h"

using Tavro::Testing::LoopbackServer;
using Tavro::Testing::ScriptedResponse;
using TavroApiClient::RestClient;

TEST(RestClientTest, HeadersFollowTokenAndGameId) {
    auto server = LoopbackServer::StartHttp();
    server->Enqueue(ScriptedResponse::Json(200, "7"));
    server->Enqueue(ScriptedResponse::Json(200, "8"));
    // The trailing slash matters: without it, api would be the last segment and items would
    // replace it. The temporary client lives until the end of the statement, which includes Get.
    EXPECT_EQ(RestClient(server->BaseUrl() + "/api/", "tok", "qr1").GetAsync<int>("items").Get(), 7);
    EXPECT_EQ(RestClient(server->BaseUrl(), "", "").GetAsync<int>("/x").Get(), 8);
    auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Target, "/api/items");
    EXPECT_EQ(requests[0].Header("Authorization").value_or(""), "Bearer tok");
    EXPECT_EQ(requests[0].Header("X-GAME-ID").value_or(""), "qr1");  // no blank added here
    EXPECT_FALSE(requests[1].Header("Authorization"));
    EXPECT_FALSE(requests[1].Header("X-GAME-ID"));
}

TEST(RestClientTest, AnswersBecomeValuesOrErrors) {
    auto server = LoopbackServer::StartHttp();
    RestClient client(server->BaseUrl(), "tok", "qr1");
    server->Enqueue(ScriptedResponse::Text(200, ""));
    EXPECT_EQ(client.GetAsync<int>("/empty").Get(), 0);
    server->Enqueue(ScriptedResponse::Text(204, ""));
    // An empty body of a success answer skips parsing and gives T{}, here a null pointer; the text
    // null below is parsed and rejected instead.
    EXPECT_EQ(client.GetAsync<std::shared_ptr<Tavro::BTournamentApi::Model::Match>>("/none").Get(), nullptr);
    server->Enqueue(ScriptedResponse::Json(200, "null"));
    try {
        client.GetAsync<std::shared_ptr<Tavro::BTournamentApi::Model::Match>>("/null").Get();
        FAIL();
    } catch (const base::InvalidOperationException& e) {
        // The message names Match because the smart pointer and the namespaces are stripped from
        // the type.
        EXPECT_STREQ(e.what(), "Failed to deserialize response of type Match");
    }
    server->Enqueue(ScriptedResponse::Text(404, "no such thing"));
    try {
        client.PostJsonDataAsync<int>("/post", 5).Get();
        FAIL();
    } catch (const TavroApiClient::RequestException& e) {
        EXPECT_STREQ(e.what(), "no such thing");
        EXPECT_EQ(e.StatusCode(), 404);
    }
    server->Enqueue(ScriptedResponse::Text(302, ""));
    // A redirect status is not a success, so it ends as an exception too.
    EXPECT_THROW(client.PutFormDataAsync<int>("/form", {{"a b", "1&2"}}).Get(), TavroApiClient::RequestException);
    server->Enqueue(ScriptedResponse::Text(500, "boom"));
    // The untyped call returns the answer whatever its status, so 500 does not throw.
    EXPECT_EQ(client.GetAsync("/raw").Get()->StatusCode, 500);
    auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 6u);
    // Requests are counted from 0 in call order: three typed reads come first, so the post is 3
    // and the form put is 4.
    EXPECT_EQ(requests[3].Body, "5");
    EXPECT_EQ(requests[4].Body, "a+b=1%262");
    EXPECT_EQ(requests[4].Header("Content-Type").value_or(""), "application/x-www-form-urlencoded");
}

TEST(RestClientTest, BaseAddressMustBeAbsolute) {
    EXPECT_ANY_THROW(RestClient("relative/path", "", ""));
}

// The base ends in list?old=1, so the cases show when the last segment and the query survive.
TEST(RestClientTest, EndpointsResolveAsRelativeReferences) {
    auto server = LoopbackServer::StartHttp();
    RestClient client(server->BaseUrl() + "/api/v1/list?old=1", "", "");
    struct Case {
        const char* endpoint;
        const char* target;
    } cases[] = {
        {"items", "/api/v1/items"},
        {"?page=2", "/api/v1/list?page=2"},
        {"", "/api/v1/list?old=1"},
        {"../v2/items", "/api/v2/items"},
        {"./a/./b/../c", "/api/v1/a/c"},
        {"items?next=http://elsewhere/x", "/api/v1/items?next=http://elsewhere/x"},
        {"/root#part", "/root"},
    };
    for (const auto& c : cases) {
        server->Enqueue(ScriptedResponse::Json(200, "1"));
        // Catching here lets the remaining cases run and names the endpoint that failed.
        try {
            client.GetAsync<int>(c.endpoint).Get();
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.endpoint << ": " << e.what();
        }
    }
    auto requests = server->Requests();
    // Requests pair with cases by index, so the counts must match before the loop below compares
    // them.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(requests[i].Target, cases[i].target) << cases[i].endpoint;
}
