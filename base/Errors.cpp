/*
 * Turns a captured exception into log text by rethrowing it and letting the catch clauses sort it
 * by kind; an empty pointer gives empty text.
 */
#include "base/Errors.h"

#include <typeinfo>

#include "base/TypeName.h"

namespace base {

std::string DescribeException(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string ExceptionText(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        // Exception must be caught before its base std::exception, or the inner chain would be
        // lost.
        std::string text = DemangledName(typeid(e)) + ": " + e.Message();
        if (e.InnerException()) text += " ---> " + ExceptionText(e.InnerException());
        return text;
    } catch (const std::exception& e) {
        return DemangledName(typeid(e)) + ": " + e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace base
