#pragma once
// The key-value preference store: int32, float and string values by key.
// Reading a key that is absent, or holds another type, gives the default.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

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
// Reads are served from a copy loaded at open. Throws base::IOException when
// the file cannot be opened or is not a preference database.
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

private:
    void Write(const std::string& key, const Value& value);
    void Exec(const char* sql);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
};

// Facade over the current world's store.
class PlayerPrefs {
public:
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
