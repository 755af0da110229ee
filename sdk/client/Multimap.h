#pragma once
// Multimap: a key with an ordered list of values, for query and header
// parameters, file parameters and response headers. Keys keep the order in
// which they were first added (that order is the wire order) and compare
// exactly. Value lists are held by shared reference: the list a caller reads
// back is the multimap's own, and merging two multimaps shares their lists.
// A few keys (a response's headers, one operation's parameters) are found by
// a scan of the entries; a hash index is kept only for maps with more.
#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Errors.h"

namespace Tavro::Runtime {

namespace detail {
// A value that counts as null is never added (an empty pointer, an empty optional).
template <typename T>
bool IsNullValue(const T&) { return false; }
template <typename T>
bool IsNullValue(const std::shared_ptr<T>& v) { return v == nullptr; }
template <typename T>
bool IsNullValue(const std::optional<T>& v) { return !v.has_value(); }
}  // namespace detail

template <typename TKey, typename TValue, typename Hash = std::hash<TKey>, typename Equal = std::equal_to<TKey>>
class Multimap {
public:
    using List = std::vector<TValue>;
    using ListPtr = std::shared_ptr<List>;
    using Entry = std::pair<TKey, ListPtr>;

    Multimap() = default;
    // Keys compare and hash by the given functors.
    Multimap(Hash hash, Equal equal) : _index(0, std::move(hash), std::move(equal)) {}

    // The held list of `key`; throws base::KeyNotFoundException when absent.
    const ListPtr& operator[](const TKey& key) const {
        auto at = Find(key);
        if (at == kNone) throw base::KeyNotFoundException();
        return _entries[at].second;
    }
    // Stores `list` itself as the list of `key`; an existing key keeps its place.
    void Set(const TKey& key, ListPtr list) {
        auto at = Find(key);
        if (at != kNone) {
            _entries[at].second = std::move(list);
            return;
        }
        Append(key, std::move(list));
    }
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        for (auto& e : _entries) keys.push_back(e.first);
        return keys;
    }
    std::vector<ListPtr> Values() const {
        std::vector<ListPtr> values;
        for (auto& e : _entries) values.push_back(e.second);
        return values;
    }
    bool ContainsKey(const TKey& key) const { return Find(key) != kNone; }

    // Appends one value (a null value is ignored).
    void Add(const TKey& key, TValue value) {
        if (detail::IsNullValue(value)) return;
        auto at = Find(key);
        if (at != kNone) {
            _entries[at].second->push_back(std::move(value));
            return;
        }
        auto list = std::make_shared<List>();
        list->push_back(std::move(value));
        Append(key, std::move(list));
    }
    // Appends copies of the values (a null or empty list is ignored).
    void Add(const TKey& key, const ListPtr& values) {
        if (!values || values->empty()) return;
        AddValues(key, *values);
    }
    void Add(const TKey& key, const List& values) {
        if (values.empty()) return;
        AddValues(key, values);
    }
    // Stores the pair's list itself under a new key; an existing key fails.
    void Add(const Entry& item) {
        if (!TryAdd(item.first, item.second)) throw base::InvalidOperationException("Could not add values to Multimap.");
    }
    // Adds every key of `other` with its list object (shared); a key already present fails,
    // keeping the keys added before it.
    void Add(const Multimap& other) {
        for (auto& e : other._entries)
            if (!TryAdd(e.first, e.second)) throw base::InvalidOperationException("Could not add values to Multimap.");
    }

    bool Remove(const TKey& key) {
        auto at = Find(key);
        if (at == kNone) return false;
        if (_entries.size() - 1 <= kScanLimit) {
            _index.clear();
        } else {
            _index.erase(key);
            for (auto& [k, i] : _index)
                if (i > at) --i;
        }
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        return true;
    }
    bool TryGetValue(const TKey& key, ListPtr& value) const {
        auto at = Find(key);
        if (at == kNone) {
            value = nullptr;
            return false;
        }
        value = _entries[at].second;
        return true;
    }
    int Count() const { return static_cast<int>(_entries.size()); }
    // Room for `keys` keys without growing (a response's headers are counted before they go in).
    void Reserve(std::size_t keys) {
        _entries.reserve(keys);
        if (keys > kScanLimit) _index.reserve(keys);
    }
    bool IsReadOnly() const { return false; }
    void Clear() {
        _entries.clear();
        _index.clear();
    }
    bool Contains(const Entry&) const { throw base::NotImplementedException("The method or operation is not implemented."); }
    bool Remove(const Entry&) { throw base::NotImplementedException("The method or operation is not implemented."); }
    void CopyTo(std::vector<Entry>&, int) const {
        throw base::NotImplementedException("The method or operation is not implemented.");
    }

    // Enumeration in first-added order, each key with its held list.
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    // Up to this many keys a scan is cheaper than hashing, and costs no index node per key.
    static constexpr std::size_t kScanLimit = 8;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The place of `key` in the entries, or kNone. The index, when there is one, holds every key.
    std::size_t Find(const TKey& key) const {
        if (_entries.size() <= kScanLimit) {
            auto equal = _index.key_eq();
            for (std::size_t i = 0; i < _entries.size(); ++i)
                if (equal(_entries[i].first, key)) return i;
            return kNone;
        }
        auto it = _index.find(key);
        return it == _index.end() ? kNone : it->second;
    }
    // Adds a key known to be absent.
    void Append(const TKey& key, ListPtr list) {
        _entries.emplace_back(key, std::move(list));
        if (_entries.size() <= kScanLimit) return;
        if (_index.empty())
            for (std::size_t i = 0; i < _entries.size(); ++i) _index.emplace(_entries[i].first, i);
        else
            _index.emplace(key, _entries.size() - 1);
    }
    void AddValues(const TKey& key, const List& values) {
        auto at = Find(key);
        if (at != kNone) {
            auto& list = *_entries[at].second;
            list.insert(list.end(), values.begin(), values.end());
            return;
        }
        if (!TryAdd(key, std::make_shared<List>(values)))
            throw base::InvalidOperationException("Could not add values to Multimap.");
    }
    bool TryAdd(const TKey& key, ListPtr list) {
        if (Find(key) != kNone) return false;
        Append(key, std::move(list));
        return true;
    }

    std::vector<Entry> _entries;
    // Every key with its place once there are more than kScanLimit; empty before. It also
    // holds the functors keys are compared with.
    std::unordered_map<TKey, std::size_t, Hash, Equal> _index;
};

}  // namespace Tavro::Runtime
