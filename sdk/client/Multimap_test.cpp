// Multimap and RequestOptions: order, shared lists and the add rules.
#include <gtest/gtest.h>

#include "base/Format.h"
#include "sdk/client/namespaces/BWalletApi.h"

using namespace Tavro::Runtime;
using StrMap = Multimap<std::string, std::string>;

// Exercises the multimap that carries parameters and headers, plus the RequestOptions record built
// on it. The early tests fix the visible rules: key order, ignored nulls, shared lists and a merge
// that stops halfway. The last test runs the same adds, removes and lookups on a multimap and on a
// plain vector, and compares the two after every stage. Its sizes lie around the point where the
// multimap changes from scanning its entries to using a hash index.
TEST(Multimap, KeepsFirstAddedOrderAndExactKeys) {
    StrMap m;
    m.Add("Content-Type", "application/json");
    m.Add("Accept", "application/json");
    m.Add("X-GAME-ID", "g ");
    m.Add("Authorization", "Bearer t");
    // Keys compare exactly here, so this differs from "Content-Type" and becomes a fifth key. The
    // second "Accept" only lengthens the list of an existing key and does not move it.
    m.Add("content-type", "other");
    m.Add("Accept", "text/plain");
    std::vector<std::string> keys;
    for (auto& [k, v] : m) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"Content-Type", "Accept", "X-GAME-ID", "Authorization", "content-type"}));
    EXPECT_EQ(*m["Accept"], (std::vector<std::string>{"application/json", "text/plain"}));
    EXPECT_EQ(m.Count(), 5);
    // Reading a missing key throws and does not insert an empty list as std::map would.
    EXPECT_THROW(m["missing"], base::KeyNotFoundException);
}

TEST(Multimap, NullValuesAndEmptyListsAddNothing) {
    Multimap<std::string, std::optional<std::string>> m;
    m.Add("a", std::optional<std::string>());
    // An empty list returns before any key is created, so a later ContainsKey stays false.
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
    // The braces form an Entry, which stores the list object itself, so the later push of "y"
    // shows through the map.
    c.Add({"p", list});
    list->push_back("y");
    EXPECT_EQ(c["p"]->size(), 2u);
    c.Add("q", *list);  // the list form copies
    list->push_back("z");
    // The copy was taken when the list held x and y. The push of "z" reaches the original list and
    // the one under "p", but not this one.
    EXPECT_EQ(c["q"]->size(), 2u);
}

TEST(Multimap, MergingAnExistingKeyFailsWithoutRollBack) {
    StrMap target, other;
    target.Add("b", "1");
    other.Add("a", "x");
    other.Add("b", "y");
    other.Add("c", "z");
    try {
        // The merge walks other in its order: "a" goes in, "b" already exists and throws, and "c"
        // is not reached. Since nothing is undone, a caller that catches the exception holds a
        // partly merged map.
        target.Add(other);
        ADD_FAILURE();
    } catch (const base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Could not add values to Multimap.");
    }
    EXPECT_TRUE(target.ContainsKey("a"));
    EXPECT_EQ(*target["b"], (StrMap::List{"1"}));
    EXPECT_FALSE(target.ContainsKey("c"));
    // "a" is present from the broken-off merge, and the key is checked before the list, so the
    // null list does not matter.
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
    // Set replaces the list in place, so "b" keeps its position ahead of "c". Add would have
    // ignored an empty list.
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
    // Path parameters hold one value per key: a second add of the same key fails and the first
    // value stays.
    EXPECT_THROW(a.PathParameters.Add("key", "w"), base::ArgumentException);
    EXPECT_EQ(a.PathParameters.Get("key"), "v");
    auto file = std::make_shared<FileParameter>(std::make_shared<std::istringstream>("x"));
    a.Data = file;
    // The request data holds the same file object, not a copy, and assigning nullptr empties it
    // again.
    EXPECT_EQ(a.Data.File(), file);
    EXPECT_EQ(file->Name, "no_name_provided");
    a.Data = nullptr;
    EXPECT_FALSE(a.Data.HasValue());
}

// Small maps find keys by a scan and larger ones through an index; both must agree with a plain
// list of entries searched one by one, on either side of the change and across it.
TEST(Multimap, LookupsAgreeWithAPlainListAtEverySize) {
    // The hash has to fold case just as the equality does. Otherwise two spellings of one key
    // could land in different buckets, and the index would miss keys that the scan finds.
    struct NoCaseHash {
        std::size_t operator()(const std::string& s) const { return std::hash<std::string>()(base::AsciiLowerText(s)); }
    };
    struct NoCaseEqual {
        bool operator()(const std::string& a, const std::string& b) const { return base::EqualsIgnoreCase(a, b); }
    };
    using NoCaseMap = Multimap<std::string, std::string, NoCaseHash, NoCaseEqual>;
    for (bool noCase : {false, true}) {
        // Eight keys are still scanned and nine are indexed, so 7 to 10 surround the change, while
        // 17 and 40 start well inside the indexed range.
        for (int keys : {0, 1, 7, 8, 9, 10, 17, 40}) {
            SCOPED_TRACE(testing::Message() << "keys " << keys << (noCase ? ", any case" : ""));
            NoCaseMap m(NoCaseHash{}, NoCaseEqual{});
            StrMap exact;
            std::vector<std::pair<std::string, std::vector<std::string>>> plain;
            auto same = [&](const std::string& a, const std::string& b) { return noCase ? base::EqualsIgnoreCase(a, b) : a == b; };
            // The reference lookup is a linear search from the front; it has no second way to find
            // a key that could go wrong with size.
            auto find = [&](const std::string& k) {
                for (auto it = plain.begin(); it != plain.end(); ++it)
                    if (same(it->first, k)) return it;
                return plain.end();
            };
            auto add = [&](const std::string& k, const std::string& v) {
                if (noCase) m.Add(k, v);
                else exact.Add(k, v);
                auto it = find(k);
                if (it == plain.end()) plain.push_back({k, {v}});
                else it->second.push_back(v);
            };
            auto remove = [&](const std::string& k) {
                bool removed = noCase ? m.Remove(k) : exact.Remove(k);
                auto it = find(k);
                // The return value of Remove is compared too, including for keys that were already
                // gone.
                EXPECT_EQ(removed, it != plain.end()) << k;
                if (it != plain.end()) plain.erase(it);
            };
            auto check = [&] {
                std::vector<std::pair<std::string, std::vector<std::string>>> seen;
                if (noCase)
                    for (auto& [k, v] : m) seen.push_back({k, *v});
                else
                    for (auto& [k, v] : exact) seen.push_back({k, *v});
                // Comparing whole vectors checks the order of the keys as well as their lists.
                EXPECT_EQ(seen, plain);
                for (auto& [k, v] : plain) {
                    // In the case-blind run the key is asked for in small letters although it was
                    // added as "Key-", so a hash that saw case would fail here.
                    std::string asked = noCase ? base::AsciiLowerText(k) : k;
                    StrMap::ListPtr list;
                    ASSERT_TRUE(noCase ? m.TryGetValue(asked, list) : exact.TryGetValue(asked, list)) << asked;
                    EXPECT_EQ(*list, v);
                }
                EXPECT_FALSE(noCase ? m.ContainsKey("absent") : exact.ContainsKey("absent"));
            };
            for (int i = 0; i < keys; ++i) add("Key-" + std::to_string(i), "a" + std::to_string(i));
            check();
            // Repeats go to the list of the key first added, whatever the case it is written in.
            for (int i = 0; i < keys; i += 3) add(noCase ? "KEY-" + std::to_string(i) : "Key-" + std::to_string(i), "b");
            check();
            // Removing from the front, the middle and the end, down across the change and back up.
            for (int i : {0, keys / 2, keys - 1, keys + 5}) remove("Key-" + std::to_string(i));
            check();
            // From 17 keys, 14 are left after the first removals and 8 after this loop, just
            // reaching the scan again. From 40 keys, 19 remain and the index stays, with its
            // positions shifted by each removal.
            for (int i = 0; i < keys; i += 2) remove("Key-" + std::to_string(i));
            check();
            // Surviving keys gain a value in place and removed ones return at the end. With 10
            // keys, 1, 3 and 7 survive, and the ninth entry makes the map build its index afresh
            // from all entries.
            for (int i = 0; i < keys; ++i) add("Key-" + std::to_string(i), "c");
            check();
        }
    }
}
