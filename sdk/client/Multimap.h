#pragma once
// Multimap: a key with an ordered list of values, for query and header
// parameters, file parameters and response headers. Keys keep the order in
// which they were first added (that order is the wire order) and compare
// exactly. Value lists are held by shared reference: the list a caller reads
// back is the multimap's own, and merging two multimaps shares their lists.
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
        auto it = _index.find(key);
        if (it == _index.end()) throw base::KeyNotFoundException();
        return _entries[it->second].second;
    }
    // Stores `list` itself as the list of `key`; an existing key keeps its place.
    void Set(const TKey& key, ListPtr list) {
        auto it = _index.find(key);
        if (it != _index.end()) {
            _entries[it->second].second = std::move(list);
            return;
        }
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(list));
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
    bool ContainsKey(const TKey& key) const { return _index.find(key) != _index.end(); }

    // Appends one value (a null value is ignored).
    void Add(const TKey& key, TValue value) {
        if (detail::IsNullValue(value)) return;
        auto [it, added] = _index.try_emplace(key, _entries.size());
        if (!added) {
            _entries[it->second].second->push_back(std::move(value));
            return;
        }
        auto list = std::make_shared<List>();
        list->push_back(std::move(value));
        _entries.emplace_back(key, std::move(list));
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
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        std::size_t at = it->second;
        _index.erase(it);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : _index)
            if (i > at) --i;
        return true;
    }
    bool TryGetValue(const TKey& key, ListPtr& value) const {
        auto it = _index.find(key);
        if (it == _index.end()) {
            value = nullptr;
            return false;
        }
        value = _entries[it->second].second;
        return true;
    }
    int Count() const { return static_cast<int>(_entries.size()); }
    // Room for `keys` keys without growing (a response's headers are counted before they go in).
    void Reserve(std::size_t keys) {
        _entries.reserve(keys);
        _index.reserve(keys);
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
    void AddValues(const TKey& key, const List& values) {
        auto it = _index.find(key);
        if (it != _index.end()) {
            auto& list = *_entries[it->second].second;
            list.insert(list.end(), values.begin(), values.end());
            return;
        }
        if (!TryAdd(key, std::make_shared<List>(values)))
            throw base::InvalidOperationException("Could not add values to Multimap.");
    }
    bool TryAdd(const TKey& key, ListPtr list) {
        if (_index.find(key) != _index.end()) return false;
        _index.emplace(key, _entries.size());
        _entries.emplace_back(key, std::move(list));
        return true;
    }

    std::vector<Entry> _entries;
    std::unordered_map<TKey, std::size_t, Hash, Equal> _index;
};

}  // namespace Tavro::Runtime
