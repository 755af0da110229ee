#pragma once
// Errors of the authentication client.
#include <optional>
#include <string>

#include "base/Errors.h"
#include "sdk/core/CoreModels.h"

namespace TavroApiClient {

// A failed backend answer: message, body and HTTP status.
class ApiError : public base::Exception {
public:
    ApiError(std::string message, std::string responseContent, int statusCode)
        : base::Exception(std::move(message)), ResponseContent(std::move(responseContent)), StatusCode(statusCode) {}
    std::string ResponseContent;
    int StatusCode;
};

// The HTTP status an error carries when it is a backend's answer (an ApiError
// or a generated client's API exception); nothing for transport failures.
std::optional<int> HttpStatusOf(const std::exception_ptr& error);

// The body of a backend's error answer, "" when there is none.
std::string ResponseContentOf(const std::exception_ptr& error);

}  // namespace TavroApiClient

namespace AuthClient {

class UserCreationException : public base::Exception {
public:
    UserCreationException(std::string message, Tavro::CoreModels::UserRegistrationRequest request)
        : base::Exception(std::move(message)), _request(std::move(request)) {}
    const Tavro::CoreModels::UserRegistrationRequest& Request() const { return _request; }

private:
    Tavro::CoreModels::UserRegistrationRequest _request;
};

class SocialLoginStateException : public base::Exception {
public:
    SocialLoginStateException(Tavro::CoreModels::SocialLoginRequest::ProviderEnum provider, std::string message)
        : base::Exception(std::move(message)), _provider(provider) {}

private:
    Tavro::CoreModels::SocialLoginRequest::ProviderEnum _provider;
};

}  // namespace AuthClient
