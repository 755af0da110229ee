/*
 * Checks enum name tables in two stages: static_asserts compare whole tables with their
 * enumerations at compile time, and the gtest cases exercise lookup, parsing and value order at
 * run time. Each enumeration has an EnumNames overload beside it that returns its table. Four of
 * those tables are wrong on purpose and must be refused. The last case covers the names of types.
 */
#include "base/EnumNames.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "base/TypeName.h"

namespace names_test {

enum class Sequential { First, Second, Third };
constexpr auto EnumNames(Sequential) { return base::SequentialNames<Sequential>("First", "Second", "Third"); }

struct Model {
    enum class Kind : std::int32_t { Alpha = 1, Beta = 5, Gamma = -2 };
    // A friend defined inside the class is found only by argument-dependent lookup on Kind, so the
    // table can sit next to a nested enumeration.
    friend constexpr auto EnumNames(Kind) {
        using K = Kind;
        // The rows run 1, 5, -2, not sorted by value; ValuesInTableOrder relies on that.
        return base::EnumNameTable<K, 3>{{{{K::Alpha, "Alpha", "ALPHA_1"}, {K::Beta, "Beta", ""}, {K::Gamma, "Gamma", "g"}}}};
    }
};

// Tables that drift from their enumerations: each must fail the check.
enum class Misspelt { One, Two };
constexpr auto EnumNames(Misspelt) { return base::SequentialNames<Misspelt>("One", "Tow"); }
enum class Short { One, Two, Three };
constexpr auto EnumNames(Short) { return base::SequentialNames<Short>("One", "Two"); }
enum class Gap { A = 0, B = 3, C = 6 };
// B = 3 is absent between two correct rows, so checking the listed rows alone would miss it.
constexpr auto EnumNames(Gap) { return base::EnumNameTable<Gap, 2>{{{{Gap::A, "A", ""}, {Gap::C, "C", ""}}}}; }
enum class Twice { A, B };
// Two rows for two enumerators: a count alone would pass, though A repeats and B is missing.
constexpr auto EnumNames(Twice) { return base::EnumNameTable<Twice, 2>{{{{Twice::A, "A", ""}, {Twice::A, "A", ""}}}}; }

static_assert(base::EnumTableMatches<Sequential>());
static_assert(base::EnumTableMatches<Model::Kind>());
// The check has to yield false for a bad table, not fail to compile, or these lines could not be
// built.
static_assert(!base::EnumTableMatches<Misspelt>());
static_assert(!base::EnumTableMatches<Short>());
static_assert(!base::EnumTableMatches<Gap>());
static_assert(!base::EnumTableMatches<Twice>());
static_assert(base::EnumCount<Model::Kind>() == 3);
static_assert(base::EnumWireName(Model::Kind::Alpha) == "ALPHA_1");
static_assert(base::ParseEnumWire<Model::Kind>("g") == Model::Kind::Gamma);

}  // namespace names_test

using names_test::Model;
using names_test::Sequential;

TEST(EnumNames, NamesWireNamesAndNumbersOutsideTheEnumeration) {
    struct Case {
        Model::Kind value;
        std::string name;
        // Empty marks a number outside the enumeration; the membership check in the loop is
        // derived from it.
        std::string_view wire;
    };
    const std::vector<Case> cases = {
        {Model::Kind::Alpha, "Alpha", "ALPHA_1"},
        {Model::Kind::Beta, "Beta", "Beta"},  // no wire name: the name travels
        {Model::Kind::Gamma, "Gamma", "g"},
        {static_cast<Model::Kind>(7), "7", ""},
        {static_cast<Model::Kind>(-9), "-9", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(base::EnumName(c.value), c.name);
        EXPECT_EQ(base::EnumWireName(c.value), c.wire);
        EXPECT_EQ(base::IsEnumMember(c.value), !c.wire.empty());
    }
    EXPECT_EQ(base::EnumName(Sequential::Third), "Third");
}

TEST(EnumNames, ParsingIsExactAndKeepsNamesAndWireTextsApart) {
    EXPECT_EQ(base::ParseEnum<Sequential>("Second"), Sequential::Second);
    EXPECT_EQ(base::ParseEnum<Sequential>("second"), std::nullopt);
    EXPECT_EQ(base::ParseEnum<Sequential>(""), std::nullopt);
    EXPECT_EQ(base::ParseEnum<Model::Kind>("Alpha"), Model::Kind::Alpha);
    EXPECT_EQ(base::ParseEnum<Model::Kind>("ALPHA_1"), std::nullopt);
    EXPECT_EQ(base::ParseEnumWire<Model::Kind>("ALPHA_1"), Model::Kind::Alpha);
    // Alpha has a wire text of its own, so its name is refused here; Beta has none, so its name
    // parses.
    EXPECT_EQ(base::ParseEnumWire<Model::Kind>("Alpha"), std::nullopt);
    EXPECT_EQ(base::ParseEnumWire<Model::Kind>("Beta"), Model::Kind::Beta);
    Sequential out = Sequential::First;
    EXPECT_FALSE(base::TryParseEnum("Fourth", out));
    EXPECT_EQ(out, Sequential::First);
    EXPECT_TRUE(base::TryParseEnum("Third", out));
    EXPECT_EQ(out, Sequential::Third);
}

TEST(EnumNames, ValuesInTableOrder) {
    constexpr auto values = base::EnumValues<Model::Kind>();
    // The inner parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(values, (std::array{Model::Kind::Alpha, Model::Kind::Beta, Model::Kind::Gamma}));
}

TEST(TypeName, QualifiedAndShortNames) {
    EXPECT_EQ(base::TypeName<names_test::Model>(), "names_test::Model");
    EXPECT_EQ(base::ShortTypeName<names_test::Model>(), "Model");
    EXPECT_EQ((base::ShortTypeName<std::map<int, names_test::Model>>()), "map");
    EXPECT_EQ(base::UnqualifiedName("Ns::Outer::Inner"), "Inner");
    EXPECT_EQ(base::UnqualifiedName("Plain"), "Plain");
}
