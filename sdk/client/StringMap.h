#pragma once
// An insertion-ordered map from string to string, safe for concurrent readers
// and writers. Configurations hold their header and API-key maps as shared
// references to these, so a caller who keeps the map sees later changes.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tavro::Runtime {

class StringMap {
public:
    using Entry = std::pair<std::string, std::string>;

    StringMap() = default;
    StringMap(std::initializer_list<Entry> entries) {
        for (auto& e : entries) Set(e.first, e.second);
    }
    StringMap(const StringMap& other) : _entries(other.Entries()) {}
    StringMap& operator=(const StringMap& other) {
        auto copy = other.Entries();
        std::lock_guard lock(_mutex);
        _entries = std::move(copy);
        return *this;
    }

    // Assignment semantics: replaces the value of an existing key, else appends.
    void Set(const std::string& key, std::string value) {
        std::lock_guard lock(_mutex);
        for (auto& e : _entries)
            if (e.first == key) {
                e.second = std::move(value);
                return;
            }
        _entries.emplace_back(key, std::move(value));
    }
    // Adds a new key; false (and no change) when the key is present.
    bool TryAdd(const std::string& key, std::string value) {
        std::lock_guard lock(_mutex);
        for (auto& e : _entries)
            if (e.first == key) return false;
        _entries.emplace_back(key, std::move(value));
        return true;
    }
    // Adds a new key; a present key fails with base::ArgumentException.
    void Add(const std::string& key, std::string value);
    std::optional<std::string> TryGet(const std::string& key) const {
        std::lock_guard lock(_mutex);
        for (auto& e : _entries)
            if (e.first == key) return e.second;
        return std::nullopt;
    }
    // Throws base::KeyNotFoundException when absent.
    std::string Get(const std::string& key) const;
    bool ContainsKey(const std::string& key) const { return TryGet(key).has_value(); }
    bool Remove(const std::string& key) {
        std::lock_guard lock(_mutex);
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->first == key) {
                _entries.erase(it);
                return true;
            }
        return false;
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _entries.clear();
    }
    std::size_t Count() const {
        std::lock_guard lock(_mutex);
        return _entries.size();
    }
    // A snapshot of the entries in insertion order.
    std::vector<Entry> Entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

using StringMapPtr = std::shared_ptr<StringMap>;

}  // namespace Tavro::Runtime
