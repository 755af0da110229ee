#pragma once
// The service clients' error: a missing required argument (400), an
// undecodable body (500), or an HTTP status of 400 and more turned into an
// error by the exception factory.
#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "base/Errors.h"
#include "sdk/client/ApiResponse.h"

namespace Tavro::Runtime {

class ApiException : public base::Exception {
public:
    ApiException() : base::Exception("Exception of type 'ApiException' was thrown.") {}
    ApiException(int errorCode, std::string message) : base::Exception(std::move(message)), ErrorCode(errorCode) {}
    ApiException(int errorCode, std::string message, std::any errorContent, HeaderMultimapPtr headers)
        : base::Exception(std::move(message)),
          ErrorCode(errorCode),
          _errorContent(std::move(errorContent)),
          _headers(std::move(headers)) {}

    int ErrorCode = 0;
    // The error body (the default factory stores the raw body text as std::string); empty when absent.
    const std::any& ErrorContent() const { return _errorContent; }
    // The error body as text when it is one, else empty.
    std::string ErrorContentText() const {
        if (auto* s = std::any_cast<std::string>(&_errorContent)) return *s;
        return {};
    }
    const HeaderMultimapPtr& Headers() const { return _headers; }

private:
    std::any _errorContent;
    HeaderMultimapPtr _headers;
};

// Turns a finished response into an error to throw, or nullptr to let it pass.
using ExceptionFactory = std::function<std::exception_ptr(const std::string& methodName, const IApiResponse& response)>;

// The factory every service's configuration offers by default: status >= 400 gives
// ApiException(status, "Error calling {method}: {raw body}", raw body, the response's headers).
std::exception_ptr DefaultApiExceptionFactory(const std::string& methodName, const IApiResponse& response);

}  // namespace Tavro::Runtime
