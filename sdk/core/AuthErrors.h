#pragma once
// Errors of the authentication client.
#include <optional>
#include <string>

#include "base/Errors.h"
#include "sdk/services/BAuthServer/Model/SocialLoginRequest.h"
#include "sdk/services/BAuthServer/Model/UserRegistrationRequest.h"

namespace TavroApiClient {

// A failed backend answer: message, body and HTTP status. Offered to callers
// of the client core; the core itself raises the service clients' ApiException.
class ApiError : public base::Exception {
public:
    ApiError(std::string message, std::string responseContent, int statusCode)
        : base::Exception(std::move(message)), ResponseContent(std::move(responseContent)), StatusCode(statusCode) {}
    std::string ResponseContent;
    int StatusCode;
};

// The status an error carries when it is a service client's API error (an
// ApiError, or a generated client's ApiException: an answer of 400 and more,
// a missing argument, an undecodable body); nothing for transport failures.
std::optional<int> HttpStatusOf(const std::exception_ptr& error);

// The body of a backend's error answer, "" when there is none.
std::string ResponseContentOf(const std::exception_ptr& error);

}  // namespace TavroApiClient

namespace AuthClient {

class UserCreationException : public base::Exception {
public:
    UserCreationException(std::string message,
                          std::shared_ptr<Tavro::BAuthServer::Model::UserRegistrationRequest> request)
        : base::Exception(std::move(message)), _request(std::move(request)) {}
    const std::shared_ptr<Tavro::BAuthServer::Model::UserRegistrationRequest>& Request() const { return _request; }

private:
    std::shared_ptr<Tavro::BAuthServer::Model::UserRegistrationRequest> _request;
};

class SocialLoginStateException : public base::Exception {
public:
    SocialLoginStateException(Tavro::BAuthServer::Model::SocialLoginRequest::ProviderEnum provider, std::string message)
        : base::Exception(std::move(message)), _provider(provider) {}

private:
    Tavro::BAuthServer::Model::SocialLoginRequest::ProviderEnum _provider;
};

}  // namespace AuthClient
