#include "sdk/core/AuthErrors.h"

#include "sdk/core/ServicePorts.h"

namespace TavroApiClient {

std::optional<int> HttpStatusOf(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return e.StatusCode;
    } catch (...) {
    }
    return Tavro::CoreModels::ClientBackend::StatusOfServiceError(error);
}

std::string ResponseContentOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return e.ResponseContent;
    } catch (...) {
    }
    return Tavro::CoreModels::ClientBackend::ContentOfServiceError(error);
}

}  // namespace TavroApiClient
