// ApiResponse and the conversion of an HTTP response into it.
#include <gtest/gtest.h>

#include "sdk/client/namespaces/BAuthServer.h"

using namespace Tavro::Runtime;

namespace {
// The content is a fresh object with an empty body, which a test fills in before converting.
HttpResponseMessage Message(int status, std::string reason) {
    HttpResponseMessage m;
    m.StatusCode = status;
    m.ReasonPhrase = std::move(reason);
    m.Content = std::make_shared<HttpContent>();
    return m;
}
}  // namespace

TEST(ApiResponse, ConstructorsAndUntypedView) {
    ApiResponse<bool> plain(204, true);
    EXPECT_FALSE(plain.Headers());
    EXPECT_FALSE(plain.RawContent());
    EXPECT_FALSE(plain.ErrorText());
    EXPECT_FALSE(plain.Cookies());
    EXPECT_TRUE(std::any_cast<bool>(plain.Content()));

    auto headers = std::make_shared<HeaderMultimap>();
    ApiResponse<Json> untyped(200, headers, Json("text"));
    // Added after construction on purpose: seeing it through the response proves that the map is
    // shared.
    headers->Add("Late", "1");
    EXPECT_TRUE(untyped.Headers()->ContainsKey("Late"));
    EXPECT_EQ(untyped.ResponseType(), std::type_index(typeid(Json)));

    auto data = std::make_shared<std::string>("same");
    ApiResponse<std::shared_ptr<std::string>> object(200, data);
    // Compares the pointers, not the texts, so an equal copy of the string would fail.
    EXPECT_EQ(std::any_cast<std::shared_ptr<std::string>>(object.Content()), data);
    object.ErrorText(std::nullopt);
    object.Cookies(nullptr);
    EXPECT_FALSE(object.Cookies());
}

TEST(ResponseConversion, HeadersReasonAndBodyForEveryStatus) {
    auto m = Message(404, "Not Found");
    // Two ways to repeat a header: values within one entry are joined to "a,b", while the same
    // name on message and content stays two values, the message's first.
    m.Headers = {{"X-Multi", {"a", "b"}}, {"Content-Language", {"en"}}};
    m.Content->Headers = {{"Content-Type", {"application/json"}}, {"Content-Language", {"de"}}};
    m.Content->Body = R"({"e":1})";
    // The empty any stands for a call that decoded no data, and the typed response then holds
    // false.
    auto response = detail::HandlingFor<bool>().Convert(m, std::any(), nullptr);
    auto& typed = static_cast<ApiResponse<bool>&>(*response);
    EXPECT_EQ(typed.StatusCode(), 404);
    EXPECT_FALSE(typed.Data());
    EXPECT_EQ(typed.ErrorText(), "Not Found");
    EXPECT_EQ(typed.RawContent(), R"({"e":1})");
    EXPECT_EQ(*(*typed.Headers())["X-Multi"], (std::vector<std::string>{"a,b"}));
    EXPECT_EQ(*(*typed.Headers())["Content-Language"], (std::vector<std::string>{"en", "de"}));
    // A converted response has a cookie list even when no cookie came, unlike one built directly,
    // whose pointer is null.
    EXPECT_TRUE(typed.Cookies() && typed.Cookies()->empty());

    auto ok = Message(200, "OK");
    auto success = detail::HandlingFor<std::string>().Convert(ok, std::any(std::string("")), nullptr);
    EXPECT_EQ(success->ErrorText(), "OK");
    // An empty body is present as "", not absent.
    EXPECT_EQ(success->RawContent(), "");
    // The any holds an int where the handling expects a string, so the conversion throws instead
    // of giving default data.
    EXPECT_THROW(detail::HandlingFor<std::string>().Convert(ok, std::any(42), nullptr), base::InvalidCastException);
}
