#include "sdk/client/ApiException.h"

namespace Tavro::Runtime {

std::exception_ptr DefaultApiExceptionFactory(const std::string& methodName, const IApiResponse& response) {
    int status = response.StatusCode();
    if (status < 400) return nullptr;
    std::string raw = response.RawContent().value_or("");
    // The body is data: it is appended, never interpreted as a format.
    return std::make_exception_ptr(ApiException(status, "Error calling " + methodName + ": " + raw, raw, response.Headers()));
}

}  // namespace Tavro::Runtime
