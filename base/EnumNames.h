#pragma once
// One name table per enumeration, written beside it and checked at compile
// time. Names become preference keys, analytics event names, state keys and
// log text, so each must be the enumerator's exact spelling; a value may also
// carry a wire name, the text a peer speaks for it ("TYPE1" travels as
// "TYPE_1").
//
// An enumeration is named by a constexpr function `EnumNames` found by
// argument-dependent lookup: a free function in the enumeration's namespace,
// or a friend inside the class that nests it.
//
//   enum class WaveType { Standard, Boss, ChestOffer };
//   constexpr auto EnumNames(WaveType) {
//       return base::SequentialNames<WaveType>("Standard", "Boss", "ChestOffer");
//   }
//
//   struct ProgressLog {
//       enum class LevelTypeEnum { TYPE1 = 1, TYPE2 = 2 };
//       friend constexpr auto EnumNames(LevelTypeEnum) {
//           using E = LevelTypeEnum;
//           return base::EnumNameTable<E, 2>{{{{E::TYPE1, "TYPE1", "TYPE_1"}, {E::TYPE2, "TYPE2", "TYPE_2"}}}};
//       }
//   };
//
// The first use of a table checks it against the compiler's own spelling of
// every value: each entry's name is its enumerator's name, no value appears
// twice, and every enumerator between the smallest and the largest value (and
// just past the largest) is in the table. A table that drifts from its
// enumeration does not build.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace base {

template <typename E>
struct EnumEntry {
    E value;
    std::string_view name;  // the enumerator's spelling
    std::string_view wire;  // the peer's text; empty: the same as the name
};

template <typename E, std::size_t N>
struct EnumNameTable {
    std::array<EnumEntry<E>, N> entries;
};

// A table for values 0 .. N-1 in declaration order, without wire names.
template <typename E, typename... Names>
constexpr EnumNameTable<E, sizeof...(Names)> SequentialNames(Names... names) {
    EnumNameTable<E, sizeof...(Names)> table{};
    std::size_t i = 0;
    ((table.entries[i] = EnumEntry<E>{static_cast<E>(i), std::string_view(names), {}}, ++i), ...);
    return table;
}

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

namespace detail {

template <typename E>
constexpr auto kEnumTable = EnumNames(E{});

// "... [with auto V = Ns::Type::Member; ...]" (g++) or "... [V = Ns::Type::Member]"
// (clang) -> "Member"; a value that is no enumerator prints as "(Ns::Type)5" and
// yields that text unchanged.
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

template <typename E>
using Underlying = std::underlying_type_t<E>;

template <typename E>
constexpr std::int64_t ValueOf(E value) {
    return static_cast<std::int64_t>(static_cast<Underlying<E>>(value));
}

template <typename E>
constexpr std::int64_t MinValue() {
    std::int64_t m = ValueOf(kEnumTable<E>.entries[0].value);
    for (const auto& e : kEnumTable<E>.entries) m = ValueOf(e.value) < m ? ValueOf(e.value) : m;
    return m;
}

template <typename E>
constexpr std::int64_t MaxValue() {
    std::int64_t m = ValueOf(kEnumTable<E>.entries[0].value);
    for (const auto& e : kEnumTable<E>.entries) m = ValueOf(e.value) > m ? ValueOf(e.value) : m;
    return m;
}

template <typename E>
constexpr bool InTable(std::int64_t v) {
    for (const auto& e : kEnumTable<E>.entries)
        if (ValueOf(e.value) == v) return true;
    return false;
}

// Tables span at most this many values; wider ones are not checked for gaps.
inline constexpr std::int64_t kCheckedSpan = 1024;

template <typename E, std::int64_t Min, std::size_t... I>
constexpr bool NoMissingEnumerator(std::index_sequence<I...>) {
    return ((CompilerSpelling<static_cast<E>(Min + static_cast<std::int64_t>(I))>().starts_with('(') ||
             InTable<E>(Min + static_cast<std::int64_t>(I))) &&
            ...);
}

template <typename E, std::size_t... I>
constexpr bool NamesMatch(std::index_sequence<I...>) {
    return ((CompilerSpelling<kEnumTable<E>.entries[I].value>() == kEnumTable<E>.entries[I].name) && ...);
}

template <typename E>
constexpr bool NoDuplicateValue() {
    const auto& entries = kEnumTable<E>.entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i].value == entries[j].value) return false;
    return true;
}

template <typename E>
constexpr bool TableMatches() {
    constexpr std::size_t n = kEnumTable<E>.entries.size();
    if constexpr (n == 0) {
        return true;
    } else {
        constexpr std::int64_t min = MinValue<E>();
        constexpr std::int64_t span = MaxValue<E>() - min + 2;  // one past the largest
        if (!NamesMatch<E>(std::make_index_sequence<n>{}) || !NoDuplicateValue<E>()) return false;
        if constexpr (span <= kCheckedSpan)
            return NoMissingEnumerator<E, min>(std::make_index_sequence<static_cast<std::size_t>(span)>{});
        return true;
    }
}

template <typename E>
constexpr const EnumEntry<E>* Find(E value) {
    for (const auto& e : kEnumTable<E>.entries)
        if (e.value == value) return &e;
    return nullptr;
}

}  // namespace detail

// True when E's table names its enumeration exactly (see the top of this file).
template <NamedEnum E>
constexpr bool EnumTableMatches() {
    return detail::TableMatches<E>();
}

// The table's entries, in table order.
template <NamedEnum E>
constexpr const auto& EnumEntries() {
    static_assert(EnumTableMatches<E>(), "the name table does not match its enumeration");
    return detail::kEnumTable<E>.entries;
}

template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return EnumEntries<E>().size();
}

// Every value, in table order.
template <NamedEnum E>
constexpr std::array<E, EnumCount<E>()> EnumValues() {
    std::array<E, EnumCount<E>()> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = EnumEntries<E>()[i].value;
    return values;
}

template <NamedEnum E>
constexpr bool IsEnumMember(E value) {
    static_assert(EnumTableMatches<E>(), "the name table does not match its enumeration");
    return detail::Find(value) != nullptr;
}

// The value's name; a value outside the enumeration reads as its number.
template <NamedEnum E>
std::string EnumName(E value) {
    static_assert(EnumTableMatches<E>(), "the name table does not match its enumeration");
    if (const auto* e = detail::Find(value)) return std::string(e->name);
    return std::to_string(detail::ValueOf(value));
}

// The value's wire text (its name where it has none); empty for a value
// outside the enumeration.
template <NamedEnum E>
constexpr std::string_view EnumWireName(E value) {
    static_assert(EnumTableMatches<E>(), "the name table does not match its enumeration");
    const auto* e = detail::Find(value);
    if (!e) return {};
    return e->wire.empty() ? e->name : e->wire;
}

// Exact, case-sensitive match of a name.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view name) {
    for (const auto& e : EnumEntries<E>())
        if (e.name == name) return e.value;
    return std::nullopt;
}

template <NamedEnum E>
constexpr bool TryParseEnum(std::string_view name, E& out) {
    auto v = ParseEnum<E>(name);
    if (v) out = *v;
    return v.has_value();
}

// Exact, case-sensitive match of a wire text.
template <NamedEnum E>
constexpr std::optional<E> ParseEnumWire(std::string_view wire) {
    for (const auto& e : EnumEntries<E>())
        if ((e.wire.empty() ? e.name : e.wire) == wire) return e.value;
    return std::nullopt;
}

}  // namespace base
