/*
 * Handles the two ends of an operation that do not depend on its result type, so they are compiled
 * once and not per service. Run and RunAsync call AddHeaders on the collected call just before the
 * verb, and ApplyExceptionFactory on the finished response.
 */
#include "sdk/services/frame/Api.h"

namespace Tavro::Services {

// The 400 is made locally; no server has answered at this point.
void CallBase::ThrowMissing(const char* parameter) const {
    throw Tavro::Runtime::ApiException(400, std::string("Missing required parameter '") + parameter +
                                                "' when calling " + _spec->ClassName + "->" + _spec->Name);
}

namespace {
bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }
}  // namespace

void AddHeaders(CallBase& call, const Tavro::Runtime::IReadableConfiguration& configuration) {
    const auto& spec = call.Spec();
    auto& headers = call.Options().HeaderParameters;
    if (auto contentType = Tavro::Runtime::ClientUtilsCore::SelectHeaderContentType(spec.ContentTypes))
        headers.Add("Content-Type", *contentType);
    if (auto accept = Tavro::Runtime::ClientUtilsCore::SelectHeaderAccept(spec.Accepts)) headers.Add("Accept", *accept);
    if (spec.Auth & kApiKey) {
        auto key = configuration.GetApiKeyWithPrefix("X-GAME-ID");
        if (HasText(key)) headers.Add("X-GAME-ID", *key);
    }
    // An Authorization header already present is never replaced or doubled.
    if (spec.Auth & kBearer) {
        auto token = configuration.AccessToken();
        if (HasText(token) && !headers.ContainsKey("Authorization")) headers.Add("Authorization", "Bearer " + *token);
    }
    // Runs after the bearer step, so an operation declaring both schemes sends Basic only when no
    // bearer token was added.
    if (spec.Auth & kBasic) {
        auto user = configuration.Username();
        auto password = configuration.Password();
        // One of the two is enough: user "ann" without a password encodes "ann:", since the colon
        // must stay.
        if ((HasText(user) || HasText(password)) && !headers.ContainsKey("Authorization"))
            headers.Add("Authorization", "Basic " + Tavro::Runtime::ClientUtilsCore::Base64Encode(
                                                        user.value_or("") + ":" + password.value_or("")));
    }
}

void ApplyExceptionFactory(const Tavro::Runtime::ExceptionFactory& factory, const std::string& operation,
                           const Tavro::Runtime::IApiResponse& response) {
    if (!factory) return;
    // A null exception_ptr means the response is accepted.
    if (auto error = factory(operation, response)) std::rethrow_exception(error);
}

}  // namespace Tavro::Services
