// Multimap and RequestOptions: order, shared lists and the add rules.
#include <gtest/gtest.h>

#include "sdk/client/namespaces/BWalletApi.h"

using namespace Tavro::Runtime;
using StrMap = Multimap<std::string, std::string>;

TEST(Multimap, KeepsFirstAddedOrderAndExactKeys) {
    StrMap m;
    m.Add("Content-Type", "application/json");
    m.Add("Accept", "application/json");
    m.Add("X-GAME-ID", "g ");
    m.Add("Authorization", "Bearer t");
    m.Add("content-type", "other");
    m.Add("Accept", "text/plain");
    std::vector<std::string> keys;
    for (auto& [k, v] : m) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Content-Type", "Accept", "X-GAME-ID", "Authorization", "content-type"}));
    EXPECT_EQ(*m["Accept"], (std::vector<std::string>{"application/json", "text/plain"}));
    EXPECT_EQ(m.Count(), 5);
    EXPECT_THROW(m["missing"], base::KeyNotFoundException);
}

TEST(Multimap, NullValuesAndEmptyListsAddNothing) {
    Multimap<std::string, std::optional<std::string>> m;
    m.Add("a", std::optional<std::string>());
    m.Add("b", std::vector<std::optional<std::string>>{});
    EXPECT_EQ(m.Count(), 0);
    Multimap<std::string, FileParameterPtr> files;
    files.Add("file", FileParameterPtr());
    EXPECT_FALSE(files.ContainsKey("file"));
}

TEST(Multimap, ListsAreSharedByReference) {
    StrMap a;
    a.Add("k", "1");
    a["k"]->push_back("2");  // the held list itself
    EXPECT_EQ(a["k"]->size(), 2u);
    StrMap b;
    b.Add(a);
    a["k"]->push_back("3");
    EXPECT_EQ(b["k"]->size(), 3u);  // merged maps share their lists

    auto list = std::make_shared<StrMap::List>(StrMap::List{"x"});
    StrMap c;
    c.Add({"p", list});
    list->push_back("y");
    EXPECT_EQ(c["p"]->size(), 2u);
    c.Add("q", *list);  // the list form copies
    list->push_back("z");
    EXPECT_EQ(c["q"]->size(), 2u);
}

TEST(Multimap, MergingAnExistingKeyFailsWithoutRollBack) {
    StrMap target, other;
    target.Add("b", "1");
    other.Add("a", "x");
    other.Add("b", "y");
    other.Add("c", "z");
    try {
        target.Add(other);
        ADD_FAILURE();
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Could not add values to Multimap.");
    }
    EXPECT_TRUE(target.ContainsKey("a"));
    EXPECT_EQ(*target["b"], (StrMap::List{"1"}));
    EXPECT_FALSE(target.ContainsKey("c"));
    EXPECT_THROW(target.Add({"a", nullptr}), base::InvalidOperationException);
    EXPECT_THROW(target.Contains({"a", nullptr}), base::NotImplementedException);
}

TEST(Multimap, RemoveAndReplaceKeepTheOrderOfTheRest) {
    StrMap m;
    m.Add("a", "1");
    m.Add("b", "2");
    m.Add("c", "3");
    EXPECT_TRUE(m.Remove("a"));
    EXPECT_FALSE(m.Remove("a"));
    m.Set("b", std::make_shared<StrMap::List>());
    EXPECT_TRUE(m.ContainsKey("b"));  // a key may hold an empty list when stored so
    EXPECT_EQ(m.Keys(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(*m["c"], (StrMap::List{"3"}));
}

TEST(RequestOptions, FreshRecordsShareNothing) {
    RequestOptions a, b;
    a.QueryParameters.Add("q", "1");
    a.PathParameters.Add("key", "v");
    EXPECT_EQ(b.QueryParameters.Count(), 0);
    EXPECT_FALSE(b.Data.HasValue());
    EXPECT_THROW(a.PathParameters.Add("key", "w"), base::ArgumentException);
    EXPECT_EQ(a.PathParameters.Get("key"), "v");
    auto file = std::make_shared<FileParameter>(std::make_shared<std::istringstream>("x"));
    a.Data = file;
    EXPECT_EQ(a.Data.File(), file);
    EXPECT_EQ(file->Name, "no_name_provided");
    a.Data = nullptr;
    EXPECT_FALSE(a.Data.HasValue());
}
