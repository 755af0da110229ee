#pragma once
// One name table per enumeration. Names become preference keys, analytics event
// names and state keys, so the text must be the enumerator's exact spelling.
// Each table is checked at compile time against the compiler's own spelling of
// every value and against the enumeration's size: a table that drifts from its
// enumeration does not build.
//
// To name an enumeration, specialise EnumTable beside it:
//   template <> struct EnumTable<MyEnum> {
//       static constexpr std::array<std::string_view, 2> names{"First", "Second"};
//   };
// The values must run 0 .. N-1 in declaration order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

template <typename E>
struct EnumTable;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTable<E>::names.size(); };

namespace enum_table_detail {

// "... [with auto V = Ns::Type::Member; ...]" -> "Member"; a value that is not an
// enumerator prints as "(Ns::Type)5" and yields that text unchanged.
template <auto V>
constexpr std::string_view CompilerSpelling() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("V = ") + 4;
    auto end = f.find_first_of(";]", start);
    auto full = f.substr(start, end - start);
    if (full.starts_with('(')) return full;
    auto colon = full.rfind("::");
    return colon == std::string_view::npos ? full : full.substr(colon + 2);
}

template <typename E, std::size_t... I>
constexpr bool Matches(std::index_sequence<I...>) {
    constexpr auto& names = EnumTable<E>::names;
    return ((CompilerSpelling<static_cast<E>(I)>() == names[I]) && ...) &&
           CompilerSpelling<static_cast<E>(sizeof...(I))>().starts_with('(');
}

}  // namespace enum_table_detail

// True when the table names every value of E, in order, and nothing past its end.
template <NamedEnum E>
constexpr bool EnumTableMatches() {
    return enum_table_detail::Matches<E>(std::make_index_sequence<EnumTable<E>::names.size()>{});
}

template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return EnumTable<E>::names.size();
}

// Every value in ascending order.
template <NamedEnum E>
constexpr std::array<E, EnumTable<E>::names.size()> EnumValues() {
    std::array<E, EnumTable<E>::names.size()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(i);
    return values;
}

// The value's name; a value outside the enumeration reads as its number, as the
// original's enum-to-text did.
template <NamedEnum E>
std::string EnumName(E value) {
    static_assert(EnumTableMatches<E>(), "the name table does not match its enumeration");
    auto i = static_cast<std::int64_t>(value);
    if (i >= 0 && static_cast<std::size_t>(i) < EnumTable<E>::names.size())
        return std::string(EnumTable<E>::names[static_cast<std::size_t>(i)]);
    return std::to_string(i);
}

// Exact, case-sensitive match of a name.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    static_assert(EnumTableMatches<E>(), "the name table does not match its enumeration");
    const auto& names = EnumTable<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

template <NamedEnum E>
bool TryParseEnum(std::string_view text, E& out) {
    auto v = ParseEnum<E>(text);
    if (v) out = *v;
    return v.has_value();
}
