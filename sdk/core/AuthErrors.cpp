/*
 * Reads the HTTP status and the body out of a captured exception. An exception_ptr cannot be
 * inspected directly, so both functions rethrow it locally and sort it by type; nothing escapes
 * for other types, which give an empty result, as a null pointer does.
 */
#include "sdk/core/AuthErrors.h"

#include "sdk/client/ApiException.h"

namespace TavroApiClient {

std::optional<int> HttpStatusOf(const std::exception_ptr& error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return e.StatusCode;
    } catch (const Tavro::Runtime::ApiException& e) {
        return e.ErrorCode;
    } catch (...) {
    }
    return std::nullopt;
}

std::string ResponseContentOf(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& e) {
        return e.ResponseContent;
    } catch (const Tavro::Runtime::ApiException& e) {
        return e.ErrorContentText();
    } catch (...) {
    }
    return {};
}

}  // namespace TavroApiClient
