/*
 * Checks that the preference stores keep, type and drop values alike, then looks behind the SQLite
 * one at the file it leaves on disk. The shared cases run once per store through a factory taking
 * a folder. The file cases work in a temporary folder, where Sql and Query open connections of
 * their own, so what they change or see is the file and not the values a store holds in memory.
 * Several cases close a store at the end of an inner scope before reopening or inspecting its
 * file. The last case watches the facade's change signal over a live Engine.
 */
#include "engine/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/testing/TempFolder.h"
#include "engine/Engine.h"
#include "engine/LogCapture.h"

using namespace engine;

namespace {

// A fresh folder per test, also as a path.
struct TempDir : base::fixtures::TempFolder {
    const std::filesystem::path path{Path()};
};

// Runs `sql` on `file` through a connection of its own, as another program would.
void Sql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT_EQ returns from this helper only; the calling test runs on, marked as failed.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // The message stays null on success, hence the fallback text. EXPECT rather than ASSERT lets
    // the free and the close below run after a failure too.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The rows `sql` selects, columns joined by '|', one line per row.
std::string Query(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string rows;
    // Read-only, so looking never creates a missing file: a failed open or prepare gives an empty
    // string, which then fails the caller's comparison.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                // SQLite turns numbers into text here, so an integer 1 reads as "1" and 1e300 as
                // "1.0e+300".
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    rows += std::string(c ? "|" : "") + reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                rows += "\n";
            }
        }
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, since SQLite normally hands back a handle then as well, and it
    // must be released.
    sqlite3_close(db);
    return rows;
}

// One store to run the shared tests against. The name ends up in the test's name, so it must be
// unique and made of characters gtest allows there; make receives the test's folder, which the
// memory store ignores.
struct StoreCase {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const std::filesystem::path&)> make;
};

class PreferenceStores : public ::testing::TestWithParam<StoreCase> {
protected:
    // A member of the fixture, so the folder outlives the store a test body holds in a local
    // variable.
    TempDir dir;
    std::unique_ptr<Preferences> Make() { return GetParam().make(dir.path); }
};

}  // namespace

// Both stores answer reads from memory, so this pins down the behaviour they share; what reaches
// the disk is checked by the file tests below.
TEST_P(PreferenceStores, ValuesRoundTripAndATypeMismatchGivesTheDefault) {
    auto prefs = Make();
    EXPECT_FALSE(prefs->HasKey("Level"));
    EXPECT_EQ(prefs->GetInt("Level"), 0);
    EXPECT_EQ(prefs->GetInt("MusicState", 1), 1);
    EXPECT_EQ(prefs->GetString("DailyRewardTimer", "0"), "0");

    prefs->SetInt("Level", 7);
    // The smallest int, spelled as a subtraction because 2147483648 does not fit an int and its
    // negation would have a wider type.
    prefs->SetInt("Min", -2147483647 - 1);
    prefs->SetFloat("Damage", 0.1f);
    // Two bytes of UTF-8, quotes and a piece of SQL: the text must come back byte for byte, which
    // a store pasting values into its statements would not manage.
    prefs->SetString("loc.selected_locale", "tr-TR \xC3\xA7 'quoted'; DROP TABLE prefs;--");
    prefs->SetString("Empty", "");
    EXPECT_EQ(prefs->GetInt("Level"), 7);
    EXPECT_EQ(prefs->GetInt("Min"), -2147483647 - 1);
    EXPECT_EQ(prefs->GetFloat("Damage"), 0.1f);
    EXPECT_EQ(prefs->GetString("loc.selected_locale"), "tr-TR \xC3\xA7 'quoted'; DROP TABLE prefs;--");
    EXPECT_TRUE(prefs->HasKey("Empty"));
    // An empty string is a stored value, distinct from an absent key, so the default "x" must not
    // appear.
    EXPECT_EQ(prefs->GetString("Empty", "x"), "");

    // Each reader gets its own default when the stored type differs.
    EXPECT_EQ(prefs->GetFloat("Level", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("Level", "none"), "none");
    EXPECT_EQ(prefs->GetInt("Damage", 9), 9);
    EXPECT_EQ(prefs->KindOf("Damage"), PrefKind::Float);

    prefs->SetFloat("Level", 3.0f);  // a write may change the type
    // The write replaced the int 7 instead of adding a float beside it, so an int reader now falls
    // back to -1.
    EXPECT_EQ(prefs->GetInt("Level", -1), -1);
    EXPECT_EQ(prefs->GetFloat("Level"), 3.0f);

    prefs->DeleteKey("Level");
    EXPECT_FALSE(prefs->HasKey("Level"));
    prefs->Save();
    prefs->DeleteAll();
    EXPECT_FALSE(prefs->HasKey("Damage"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStores,
    ::testing::Values(StoreCase{"Memory", [](const std::filesystem::path&) { return std::make_unique<MemoryPreferences>(); }},
                      StoreCase{"Sqlite",
                                [](const std::filesystem::path& d) { return std::make_unique<SqlitePreferences>(d); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SqlitePreferencesFile, EveryWriteIsInTheFileAtOnceInTheDocumentedTable) {
    TempDir dir;
    // The folder "nested" does not exist yet, so opening the store has to create it.
    SqlitePreferences prefs(dir.path / "nested");
    prefs.SetInt("FirstDataSetData", 1);
    // 12.5 is exact in binary, so the text compared below has no rounding digits.
    prefs.SetFloat("GAME_TIMER_SECONDS", 12.5f);
    prefs.SetString("AdjustAdId", "abc");
    prefs.DeleteKey("AdjustAdId");
    prefs.SetString("AdjustIDFV", "v");

    // A second connection, as after a killed process, sees every write without any Save.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir.path / "nested" / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // typeof shows how SQLite stored the value, which its text alone would hide: an integer 1 and
    // a text '1' print alike.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, typeof(value), value FROM prefs ORDER BY key", -1, &st, nullptr), SQLITE_OK);
    std::string rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 4; ++c) rows += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))) + (c < 3 ? "|" : "\n");
    }
    sqlite3_finalize(st);
    sqlite3_stmt* mode = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr);
    ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
    sqlite3_finalize(mode);
    sqlite3_close(db);
    EXPECT_EQ(rows,
              "AdjustIDFV|string|text|v\n"
              "FirstDataSetData|int|integer|1\n"
              "GAME_TIMER_SECONDS|float|real|12.5\n");
}

TEST(SqlitePreferencesFile, ReopeningReadsTheStoredValues) {
    TempDir dir;
    {
        SqlitePreferences prefs(dir.path);
        prefs.SetInt("SessionCountMainManager", 2);
        prefs.SetFloat("Damage", 0.3f);
    }
    SqlitePreferences again(dir.path);
    EXPECT_EQ(again.GetInt("SessionCountMainManager"), 2);
    // Exact equality is right here: a float widened to SQLite's double and narrowed again is the
    // same float.
    EXPECT_EQ(again.GetFloat("Damage"), 0.3f);
}

TEST(SqlitePreferencesFile, AnUnreadableStoreIsKeptAsideWithItsSideFilesAndANewOneStarts) {
    TempDir dir;
    const std::string garbage = "this is not a database at all, just some text that is long enough";
    dir.Write("prefs.sqlite3", garbage);
    dir.Write("prefs.sqlite3-wal", "a log that belongs to it");
    engine::LogCapture logs;
    {
        SqlitePreferences prefs(dir.path);
        EXPECT_FALSE(prefs.HasKey("Level"));
        prefs.SetInt("Level", 4);
    }
    const auto kept = dir.path / "prefs.sqlite3.unreadable-1";
    EXPECT_EQ(dir.Read("prefs.sqlite3.unreadable-1"), garbage);
    // The suffix follows the new name, so the log still sits where SQLite looks for the log of the
    // renamed file, and not beside the new store.
    EXPECT_EQ(dir.Read("prefs.sqlite3.unreadable-1-wal"), "a log that belongs to it");
    EXPECT_TRUE(logs.Contains(base::LogLevel::Error, "[Preferences] The preference store " + (dir.path / "prefs.sqlite3").string() +
                                                         " cannot be read (it is not a SQLite database); it is kept as " +
                                                         kept.string() +
                                                         " and the game starts with a new store."));
    EXPECT_EQ(SqlitePreferences(dir.path).GetInt("Level"), 4);

    // A second broken store takes the next free name; a SQLite file whose
    // prefs table is not ours counts as unreadable too.
    std::filesystem::remove(dir.path / "prefs.sqlite3");
    Sql(dir.path / "prefs.sqlite3", "CREATE TABLE prefs(name TEXT, score INTEGER); INSERT INTO prefs VALUES('x', 1)");
    EXPECT_FALSE(SqlitePreferences(dir.path).HasKey("Level"));
    // The second rename must skip the taken number 1, or it would overwrite the first copy.
    EXPECT_EQ(dir.Read("prefs.sqlite3.unreadable-1"), garbage);
    EXPECT_EQ(Query(dir.path / "prefs.sqlite3.unreadable-2", "SELECT name, score FROM prefs"), "x|1\n");

    // The right first bytes and damage after them: SQLite itself refuses it.
    dir.Write("prefs.sqlite3", std::string("SQLite format 3", 16) + std::string(200, '\x7f'));
    // The length 16 above takes in the literal's closing zero: 15 characters plus that zero make
    // up SQLite's file signature, so only the bytes after it are wrong.
    EXPECT_FALSE(SqlitePreferences(dir.path).HasKey("Level"));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "prefs.sqlite3.unreadable-3"));
}

TEST(SqlitePreferencesFile, RowsThatDoNotReadAsTheirKindAreLoggedAndKeptUntilTheGameWritesThem) {
    TempDir dir;
    { SqlitePreferences made(dir.path); }
    const auto file = dir.path / "prefs.sqlite3";
    // One good row, then one for each way to be refused: 3000000000 is above 2147483647, 'abc' is
    // text under an int, 1e300 is beyond a float's range of about 3.4e38, 42 is a number under a
    // string, and 'double' is no known kind.
    Sql(file,
        "INSERT INTO prefs VALUES('Level', 'int', 5);"
        "INSERT INTO prefs VALUES('Currency1', 'int', 3000000000);"
        "INSERT INTO prefs VALUES('Currency2', 'int', 'abc');"
        "INSERT INTO prefs VALUES('Damage', 'float', 1e300);"
        "INSERT INTO prefs VALUES('AdjustAdId', 'string', 42);"
        "INSERT INTO prefs VALUES('Future', 'double', 2.5)");
    engine::LogCapture logs;
    {
        SqlitePreferences prefs(dir.path);
        EXPECT_EQ(prefs.GetInt("Level"), 5);
        EXPECT_EQ(prefs.GetInt("Currency1", -1), -1);
        EXPECT_EQ(prefs.GetInt("Currency2", -1), -1);
        EXPECT_EQ(prefs.GetFloat("Damage", -1), -1);
        EXPECT_EQ(prefs.GetString("AdjustAdId", "none"), "none");
        // A refused row counts as absent, not as present with a default.
        EXPECT_FALSE(prefs.HasKey("Future"));
        prefs.SetInt("Level", 6);
        prefs.SetInt("Currency2", 7);  // the game's own write replaces the row
        prefs.Save();
        // Rows refused on loading are not failed writes.
        EXPECT_EQ(prefs.FailedWrites(), 0u);
    }
    for (const char* line : {
             "[Preferences] Keeping the row 'Currency1' of kind 'int' unread: its value does not fit 32 bits; readers get their default.",
             "[Preferences] Keeping the row 'Currency2' of kind 'int' unread: its value is not a whole number; readers get their default.",
             "[Preferences] Keeping the row 'Damage' of kind 'float' unread: its value does not fit a float; readers get their default.",
             "[Preferences] Keeping the row 'AdjustAdId' of kind 'string' unread: its value is not text; readers get their default.",
             "[Preferences] Keeping the row 'Future' of kind 'double' unread: its kind is unknown; readers get their default."})
        EXPECT_TRUE(logs.Contains(base::LogLevel::Warning, line)) << line;
    // Only the two keys written above changed: Level went from 5 to 6 and Currency2 from text to
    // the integer 7. The others keep both value and storage type.
    EXPECT_EQ(Query(file, "SELECT key, kind, typeof(value), value FROM prefs ORDER BY key"),
              "AdjustAdId|string|integer|42\n"
              "Currency1|int|integer|3000000000\n"
              "Currency2|int|integer|7\n"
              "Damage|float|real|1.0e+300\n"
              "Future|double|real|2.5\n"
              "Level|int|integer|6\n");
}

TEST(SqlitePreferencesFile, TheStoreAndItsSideFilesAreTheOwnersAlone) {
    TempDir dir;
    {
        SqlitePreferences prefs(dir.path);
        prefs.SetInt("Level", 1);
        // Looked at while the store is open and after a write, because SQLite normally removes the
        // two side files when the last connection closes.
        for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal", "prefs.sqlite3-shm"}) {
            ASSERT_TRUE(dir.Exists(name)) << name;
            EXPECT_EQ(dir.Mode(name), 0600) << name;
        }
    }
    // A store made by an earlier version with the usual 0644 is closed on open.
    ::chmod(dir.File("prefs.sqlite3").c_str(), 0644);
    SqlitePreferences again(dir.path);
    EXPECT_EQ(dir.Mode("prefs.sqlite3"), 0600);
    EXPECT_EQ(again.GetInt("Level"), 1);
}

TEST(SqlitePreferencesFile, WritesThatDoNotReachTheFileAreCountedAndLogged) {
    TempDir dir;
    SqlitePreferences prefs(dir.path);
    prefs.SetInt("Level", 1);
    EXPECT_EQ(prefs.FailedWrites(), 0u);
    // Another program makes the table refuse every change.
    Sql(dir.path / "prefs.sqlite3",
        "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;"
        "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    // Capturing starts once the triggers are in place, so the lines found come from the two calls
    // below.
    engine::LogCapture logs;
    // The key already exists, yet the insert trigger is expected to refuse this: an overwrite goes
    // through an INSERT as well.
    prefs.SetInt("Level", 2);
    prefs.DeleteKey("Level");
    EXPECT_EQ(prefs.FailedWrites(), 2u);
    EXPECT_TRUE(logs.Contains(base::LogLevel::Error, "[Preferences] Writing 'Level' failed: refused"));
    EXPECT_TRUE(logs.Contains(base::LogLevel::Error, "[Preferences] Deleting 'Level' failed: refused"));
    EXPECT_EQ(MemoryPreferences().FailedWrites(), 0u);
}

TEST(SqlitePreferencesFile, AProcessKilledRightAfterAWriteLosesNothing) {
    TempDir dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must never return into the test runner, or the remaining tests would run twice.
    if (child == 0) {
        SqlitePreferences prefs(dir.path);
        prefs.SetInt("SessionCountMainManager", 1);
        prefs.SetString("DailyRewardTimer", "1700000000");
        std::raise(SIGKILL);  // no destructor, no close, no checkpoint
        // Reached only if the signal could not be raised; the child then exits normally and
        // WIFSIGNALED fails in the parent.
        _exit(0);
    }
    int status = 0;
    // Waiting first makes sure the child is dead before the parent opens the same file.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    SqlitePreferences prefs(dir.path);
    EXPECT_EQ(prefs.GetInt("SessionCountMainManager"), 1);
    EXPECT_EQ(prefs.GetString("DailyRewardTimer"), "1700000000");
}

TEST(SqlitePreferencesFile, ANewStoreAppearsWithItsTableAndLeftoversOfAKilledCreationAreDropped) {
    TempDir dir;
    auto file = dir.path / "prefs.sqlite3";
    // What a run killed while making its store could leave: an empty store file
    // and a half-made side file.
    std::FILE* f = std::fopen(file.c_str(), "w");
    std::fclose(f);
    f = std::fopen((dir.path / "prefs.sqlite3.new").c_str(), "w");
    std::fputs("half a database", f);
    std::fclose(f);
    {
        SqlitePreferences prefs(dir.path);
        EXPECT_FALSE(std::filesystem::exists(dir.path / "prefs.sqlite3.new"));
        // Before any write, another reader already finds the table, in WAL mode.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // Preparing the SELECT fails if the table is missing, so success alone proves it is there;
        // the count is not looked at.
        EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        prefs.SetInt("Level", 3);
    }
    EXPECT_EQ(SqlitePreferences(dir.path).GetInt("Level"), 3);
}

// A watcher of the facade sees each change once, after the store holds it.
TEST(PlayerPrefsChanges, EachWriteAndDeletionIsRaisedOnceWithTheStoreAlreadyHoldingIt) {
    // The facade's static calls go to the current world's store, so a world has to exist before
    // them.
    Engine world;
    std::vector<std::string> seen;
    PlayerPrefs::changed().Connect([&](const std::string& key) {
        // The number serves as the default for GetString, so one expression prints both kinds. For
        // Level, GetInt gives 3 and GetString, finding an int, returns the default "3"; for
        // DailyRewardTimer, GetInt gives 0 but GetString finds the text and ignores it.
        const std::string number = std::to_string(PlayerPrefs::GetInt(key));
        seen.push_back(key + (PlayerPrefs::HasKey(key) ? "=" + PlayerPrefs::GetString(key, number) : " gone"));
    });
    PlayerPrefs::SetInt("Level", 3);
    PlayerPrefs::SetString("DailyRewardTimer", "1700000000");
    PlayerPrefs::DeleteKey("Level");
    PlayerPrefs::DeleteAll();
    // The last entry is the empty key of DeleteAll followed by " gone": one signal for the whole
    // clearing, not one per key removed.
    EXPECT_EQ(seen, (std::vector<std::string>{"Level=3", "DailyRewardTimer=1700000000", "Level gone", " gone"}));
}
