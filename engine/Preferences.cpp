#include "engine/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <system_error>

#include "base/Errors.h"
#include "base/Log.h"
#include "engine/Engine.h"

namespace engine {

namespace {
template <typename T, typename Map>
T Read(const Map& values, const std::string& key, const T& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return fallback;  // stored with another type
}

template <typename Map>
std::optional<PrefKind> KindIn(const Map& values, const std::string& key) {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return static_cast<PrefKind>(it->second.index());
}
}  // namespace

// ---------------------------------------------------------------- cached values

int CachedPreferences::GetInt(const std::string& key, int defaultValue) const { return Read<int>(_values, key, defaultValue); }
float CachedPreferences::GetFloat(const std::string& key, float defaultValue) const {
    return Read<float>(_values, key, defaultValue);
}
std::string CachedPreferences::GetString(const std::string& key, const std::string& defaultValue) const {
    return Read<std::string>(_values, key, defaultValue);
}
bool CachedPreferences::HasKey(const std::string& key) const { return _values.count(key) != 0; }
std::optional<PrefKind> CachedPreferences::KindOf(const std::string& key) const { return KindIn(_values, key); }

// ---------------------------------------------------------------- memory

void MemoryPreferences::SetInt(const std::string& key, int value) { _values[key] = value; }
void MemoryPreferences::SetFloat(const std::string& key, float value) { _values[key] = value; }
void MemoryPreferences::SetString(const std::string& key, const std::string& value) { _values[key] = value; }
void MemoryPreferences::DeleteKey(const std::string& key) { _values.erase(key); }
void MemoryPreferences::DeleteAll() { _values.clear(); }

// ---------------------------------------------------------------- sqlite

namespace {
const char* KindText(std::size_t index) {
    switch (index) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    void Text(int i, const std::string& s) { sqlite3_bind_text(stmt, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
};

// A store whose file SQLite cannot read: damaged, or not a preference store at
// all. Unlike a store that is busy or not writable, it will never read again.
struct UnreadableStore : base::IOException {
    using base::IOException::IOException;
};

const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    return std::filesystem::path(file.string() + suffix);
}

void RemoveWithCompanions(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    for (const char* suffix : kCompanionSuffixes) std::filesystem::remove(WithSuffix(file, suffix), ec);
}

// The store keeps the player's progress and device and attribution ids: its
// file is the owner's alone. SQLite gives its side files the mode of the store.
void MakePrivate(const std::filesystem::path& file) {
    std::error_code ec;
    constexpr auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    std::filesystem::permissions(file, mode, std::filesystem::perm_options::replace, ec);
    for (const char* suffix : kCompanionSuffixes)
        if (std::filesystem::exists(WithSuffix(file, suffix), ec))
            std::filesystem::permissions(WithSuffix(file, suffix), mode, std::filesystem::perm_options::replace, ec);
}

// Renames an unreadable store and its side files to the first free
// "prefs.sqlite3.unreadable-N" (side files keep their suffixes, so the copy
// opens as it was) and returns that name. Side files go first: a kill half-way
// must not leave the old log beside a new store, which would replay into it.
std::filesystem::path KeepAside(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::path kept;
    for (int n = 1;; ++n) {
        kept = file.string() + ".unreadable-" + std::to_string(n);
        bool taken = std::filesystem::exists(kept, ec);
        for (const char* suffix : kCompanionSuffixes) taken = taken || std::filesystem::exists(WithSuffix(kept, suffix), ec);
        if (!taken) break;
    }
    for (const char* suffix : kCompanionSuffixes)
        if (std::filesystem::exists(WithSuffix(file, suffix), ec))
            std::filesystem::rename(WithSuffix(file, suffix), WithSuffix(kept, suffix), ec);
    std::filesystem::rename(file, kept, ec);
    if (ec)
        throw base::IOException("Cannot move the unreadable preference store " + file.string() + " aside: " + ec.message());
    return kept;
}

// True when `file` starts as every SQLite database does, or is empty (a
// store whose first pages are still in its log).
bool HasSqliteHeader(const std::filesystem::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero: 16 bytes
    std::ifstream in(file, std::ios::binary);
    char header[sizeof kMagic] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return true;
    return in.gcount() == static_cast<std::streamsize>(sizeof header) && std::memcmp(header, kMagic, sizeof header) == 0;
}

// A new store is made complete (WAL mode, its table) under a side name and then
// renamed into place, so a process killed while making it never leaves a
// prefs.sqlite3 without its table. A side file left by such a kill is dropped.
void CreateStoreFile(const std::filesystem::path& file) {
    const std::filesystem::path staging = file.string() + ".new";
    RemoveWithCompanions(staging);
    std::string error;
    // Made here rather than by SQLite, so that it is private from its first byte.
    int fd = ::open(staging.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) error = std::generic_category().message(errno);
    else ::close(fd);
    sqlite3* db = nullptr;
    if (error.empty()) {
        int rc = sqlite3_open_v2(staging.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            for (const char* sql : {"PRAGMA journal_mode=WAL", "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)"}) {
                char* message = nullptr;
                if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
                    error = message ? message : "unknown error";
                    sqlite3_free(message);
                    break;
                }
            }
        } else {
            error = db ? sqlite3_errmsg(db) : "out of memory";
        }
        // Closing the last connection folds the log into the file and removes it.
        if (sqlite3_close(db) != SQLITE_OK && error.empty()) error = "cannot close the new store";
    }
    std::error_code ec;
    if (error.empty()) std::filesystem::rename(staging, file, ec);
    if (!error.empty() || ec) {
        RemoveWithCompanions(staging);
        throw base::IOException("Cannot create the preference store " + file.string() + ": " +
                                (error.empty() ? ec.message() : error));
    }
}

using StoredValue = std::variant<int, float, std::string>;

// The value of one row as its kind says, or why it cannot be read: an int
// kind holds a whole number that fits 32 bits, a float kind a number a float
// holds, a string kind text.
std::variant<StoredValue, std::string> ReadRow(sqlite3_stmt* row, const std::string& kind) {
    const int type = sqlite3_column_type(row, 2);
    if (kind == "int") {
        if (type != SQLITE_INTEGER) return std::string("its value is not a whole number");
        auto v = sqlite3_column_int64(row, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::string("its value does not fit 32 bits");
        return StoredValue(static_cast<int>(v));
    }
    if (kind == "float") {
        if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return std::string("its value is not a number");
        double v = sqlite3_column_double(row, 2);
        if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
            return std::string("its value does not fit a float");
        return StoredValue(static_cast<float>(v));
    }
    if (kind == "string") {
        if (type != SQLITE_TEXT) return std::string("its value is not text");
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        return StoredValue(std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
    }
    return std::string("its kind is unknown");
}
}  // namespace

SqlitePreferences::SqlitePreferences(const std::filesystem::path& directory) : _file(directory / kFileName) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    try {
        Open();
    } catch (const UnreadableStore& e) {
        const auto kept = KeepAside(_file);
        base::LogError("[Preferences] The preference store " + _file.string() + " cannot be read (" + e.Message() +
                       "); it is kept as " + kept.string() + " and the game starts with a new store.");
        Open();
    }
}

void SqlitePreferences::Open() {
    std::error_code ec;
    std::error_code sizeError;
    auto size = std::filesystem::file_size(_file, sizeError);
    if (sizeError && std::filesystem::exists(_file, ec))
        throw base::IOException("Cannot open the preference store " + _file.string() + ": " + sizeError.message());
    if (sizeError) {
        CreateStoreFile(_file);
    } else if (size == 0) {
        // An empty file with no log beside it holds nothing (a run killed before
        // the store was made); it is made anew like a missing one.
        std::error_code walError;
        auto wal = std::filesystem::file_size(WithSuffix(_file, "-wal"), walError);
        if (walError || wal == 0) {
            RemoveWithCompanions(_file);
            CreateStoreFile(_file);
        }
    }
    MakePrivate(_file);
    // Judged before SQLite opens it: SQLite would drop the side files of a
    // file that is no database when it closes it.
    if (!HasSqliteHeader(_file)) throw UnreadableStore("it is not a SQLite database");
    int rc = sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = "Cannot open the preference store " + _file.string() + ": " +
                              (_db ? sqlite3_errmsg(_db) : "out of memory");
        sqlite3_close(_db);
        _db = nullptr;
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw UnreadableStore(message);
        throw base::IOException(message);
    }
    sqlite3_busy_timeout(_db, 5000);
    try {
        Exec("PRAGMA journal_mode=WAL");
        // Full sync: a commit is on disk before the write returns.
        Exec("PRAGMA synchronous=FULL");
        Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)");
        Statement select(_db, "SELECT key, kind, value FROM prefs");
        // A prefs table of other columns (a plain SQL error): some other program's database.
        if (!select.stmt)
            Fail(std::string("Cannot read the preference table: ") + sqlite3_errmsg(_db), sqlite3_errcode(_db) == SQLITE_ERROR);
        while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
            auto text = [&](int col) {
                auto* p = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, col));
                return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(select.stmt, col))) : std::string();
            };
            std::string key = text(0), kind = text(1);
            auto value = ReadRow(select.stmt, kind);
            if (auto* v = std::get_if<StoredValue>(&value)) {
                _values[key] = std::move(*v);
            } else {
                // The row stays in the file as it is; only a write of this key by
                // the game replaces it.
                base::LogWarning("[Preferences] Keeping the row '" + key + "' of kind '" + kind + "' unread: " +
                                 std::get<std::string>(value) + "; readers get their default.");
            }
        }
        if (rc != SQLITE_DONE) Fail(std::string("Cannot read the preference table: ") + sqlite3_errmsg(_db));
    } catch (...) {
        sqlite3_close(_db);
        _db = nullptr;
        _values.clear();
        throw;
    }
}

void SqlitePreferences::Fail(const std::string& message, bool foreign) {
    const int code = sqlite3_errcode(_db);
    if (foreign || code == SQLITE_NOTADB || code == SQLITE_CORRUPT) throw UnreadableStore(message);
    throw base::IOException(message);
}

SqlitePreferences::~SqlitePreferences() {
    if (_db) sqlite3_close(_db);
}

void SqlitePreferences::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        Fail("Preference store " + _file.string() + ": " + message);
    }
}

void SqlitePreferences::Write(const std::string& key, const Value& value) {
    _values[key] = value;
    Statement st(_db, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)");
    if (st.stmt) {
        st.Text(1, key);
        sqlite3_bind_text(st.stmt, 2, KindText(value.index()), -1, SQLITE_STATIC);
        if (auto* i = std::get_if<int>(&value)) {
            sqlite3_bind_int64(st.stmt, 3, *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            sqlite3_bind_double(st.stmt, 3, static_cast<double>(*f));
        } else {
            st.Text(3, std::get<std::string>(value));
        }
        if (sqlite3_step(st.stmt) == SQLITE_DONE) return;
    }
    // The value stays in memory for this run; the failure must not pass silently.
    ++_failedWrites;
    base::LogError("[Preferences] Writing '" + key + "' failed: " + sqlite3_errmsg(_db));
}

void SqlitePreferences::SetInt(const std::string& key, int value) { Write(key, value); }
void SqlitePreferences::SetFloat(const std::string& key, float value) { Write(key, value); }
void SqlitePreferences::SetString(const std::string& key, const std::string& value) { Write(key, value); }

void SqlitePreferences::DeleteKey(const std::string& key) {
    _values.erase(key);
    Statement st(_db, "DELETE FROM prefs WHERE key = ?1");
    if (st.stmt) {
        st.Text(1, key);
        if (sqlite3_step(st.stmt) == SQLITE_DONE) return;
    }
    ++_failedWrites;
    base::LogError("[Preferences] Deleting '" + key + "' failed: " + sqlite3_errmsg(_db));
}

void SqlitePreferences::DeleteAll() {
    _values.clear();
    try {
        Exec("DELETE FROM prefs");
    } catch (const std::exception& e) {
        ++_failedWrites;
        base::LogError(std::string("[Preferences] Deleting all keys failed: ") + e.what());
    }
}

void SqlitePreferences::Save() {
    // Every write is already committed; fold the log back into the main file.
    sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// ---------------------------------------------------------------- facade

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return World().Prefs().GetInt(key, defaultValue); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return World().Prefs().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return World().Prefs().GetString(key, defaultValue);
}

namespace {

// The world's change signal, made when the first watcher connects: until then
// a write pays one look-up and raises nothing.
struct PrefChanges {
    explicit PrefChanges(Engine&) {}
    base::Signal<const std::string&> changed;
};

void Changed(const std::string& key) {
    if (auto* changes = World().TryService<PrefChanges>()) changes->changed(key);
}

}  // namespace

base::Signal<const std::string&>& PlayerPrefs::changed() { return World().Service<PrefChanges>().changed; }

void PlayerPrefs::SetInt(const std::string& key, int value) {
    World().Prefs().SetInt(key, value);
    Changed(key);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    World().Prefs().SetFloat(key, value);
    Changed(key);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    World().Prefs().SetString(key, value);
    Changed(key);
}
bool PlayerPrefs::HasKey(const std::string& key) { return World().Prefs().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) {
    World().Prefs().DeleteKey(key);
    Changed(key);
}
void PlayerPrefs::DeleteAll() {
    World().Prefs().DeleteAll();
    Changed(std::string());
}
void PlayerPrefs::Save() { World().Prefs().Save(); }

}  // namespace engine
