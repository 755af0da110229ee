#pragma once
// Readable names of C++ types, for log lines and messages ("[GameManager] ...",
// "Failed to deserialize response of type User").
#include <string>
#include <string_view>
#include <typeinfo>

namespace base {

// The demangled, fully qualified name ("Game::Scripts::SDK::AdjustManager").
std::string DemangledName(const std::type_info& type);

template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

// The outer type alone, without namespaces or template arguments:
// "std::vector<int>" -> "vector", "Ns::Outer::Inner" -> "Inner".
std::string UnqualifiedName(std::string_view qualified);

template <typename T>
std::string ShortTypeName() {
    return UnqualifiedName(TypeName<T>());
}

}  // namespace base
