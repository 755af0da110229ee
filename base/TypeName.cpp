/*
 * Makes C++ type names readable: one step demangles, the other strips qualifiers.
 */
#include "base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace base {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates its result with malloc, so it is freed once copied; free accepts the
    // null of a failure.
    std::free(demangled);
    return result;
}

std::string UnqualifiedName(std::string_view qualified) {
    // Drop the template arguments first: their own "::" must not count.
    if (auto angle = qualified.find('<'); angle != std::string_view::npos) qualified = qualified.substr(0, angle);
    // "Ns::Outer<A::B>" is "Ns::Outer" by now and becomes "Outer".
    if (auto colon = qualified.rfind("::"); colon != std::string_view::npos) qualified = qualified.substr(colon + 2);
    return std::string(qualified);
}

}  // namespace base
