#pragma once
// The key-value preference store: int32, float and string values by key.
// Reading a key that is absent, or holds another type, gives the default.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/Signal.h"

struct sqlite3;

namespace engine {

enum class PrefKind { Int, Float, String };

class Preferences {
public:
    virtual ~Preferences() = default;

    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::optional<PrefKind> KindOf(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Writes out whatever is not yet on disk (the engine calls it on pause and quit).
    virtual void Save() = 0;
    // The end-of-frame flush: writes out when something is pending.
    virtual void FlushIfDirty() {}
    // Writes and deletions that did not reach the disk (each is logged); a
    // program that must not lose progress quietly ends on them.
    virtual std::size_t FailedWrites() const { return 0; }
};

// The values of a store, held in memory: both stores serve every read from here.
class CachedPreferences : public Preferences {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    bool HasKey(const std::string& key) const override;
    std::optional<PrefKind> KindOf(const std::string& key) const override;

protected:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value> _values;
};

// In memory, for tests; counts Save calls so tests can see them.
class MemoryPreferences final : public CachedPreferences {
public:
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override { ++saveCount; }

    int saveCount = 0;
};

// DIR/prefs.sqlite3, table prefs(key TEXT PRIMARY KEY, kind TEXT, value), in
// WAL mode with full sync: every write is its own committed transaction, so a
// process killed at any moment loses nothing and leaves the file readable.
// The file and its side files are the owner's alone (mode 0600).
// Reads are served from a copy loaded at open. A row that does not read as its
// kind (an int past 32 bits, text under an int, an unknown kind) is logged with
// its key and kind and left in the file untouched until the game writes that
// key. A file SQLite cannot read (damaged, or not a preference store) is
// renamed aside to prefs.sqlite3.unreadable-N with its side files, never
// deleted; an error names the copy and a new store takes its place. Throws
// base::IOException when the store cannot be opened or made at all (a folder
// that is not writable, a store another program holds locked).
class SqlitePreferences final : public CachedPreferences {
public:
    explicit SqlitePreferences(const std::filesystem::path& directory);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    static constexpr const char* kFileName = "prefs.sqlite3";
    const std::filesystem::path& file() const { return _file; }

    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;
    std::size_t FailedWrites() const override { return _failedWrites; }

private:
    void Open();
    void Write(const std::string& key, const Value& value);
    void Exec(const char* sql);
    // Throws for the last SQLite failure: as an unreadable store when SQLite
    // found the file damaged or not a database (or `foreign` says the table is
    // not ours), else as a plain IOException.
    [[noreturn]] void Fail(const std::string& message, bool foreign = false);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    std::size_t _failedWrites = 0;
};

// Facade over the current world's store.
class PlayerPrefs {
public:
    // Raised with the key after each write or deletion made through this facade
    // (the empty key after DeleteAll), once the store holds the new value; a
    // watcher such as the runner's trace reads the value back from the store.
    static base::Signal<const std::string&>& changed();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
