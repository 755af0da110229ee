#include "engine/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/Errors.h"

using namespace engine;

namespace {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quarry-prefs-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

struct StoreCase {
    const char* name;
    std::function<std::unique_ptr<Preferences>(const std::filesystem::path&)> make;
};

class PreferenceStores : public ::testing::TestWithParam<StoreCase> {
protected:
    TempDir dir;
    std::unique_ptr<Preferences> Make() { return GetParam().make(dir.path); }
};

}  // namespace

TEST_P(PreferenceStores, ValuesRoundTripAndATypeMismatchGivesTheDefault) {
    auto prefs = Make();
    EXPECT_FALSE(prefs->HasKey("Level"));
    EXPECT_EQ(prefs->GetInt("Level"), 0);
    EXPECT_EQ(prefs->GetInt("MusicState", 1), 1);
    EXPECT_EQ(prefs->GetString("DailyRewardTimer", "0"), "0");

    prefs->SetInt("Level", 7);
    prefs->SetInt("Min", -2147483647 - 1);
    prefs->SetFloat("Damage", 0.1f);
    prefs->SetString("loc.selected_locale", "tr-TR \xC3\xA7 'quoted'; DROP TABLE prefs;--");
    prefs->SetString("Empty", "");
    EXPECT_EQ(prefs->GetInt("Level"), 7);
    EXPECT_EQ(prefs->GetInt("Min"), -2147483647 - 1);
    EXPECT_EQ(prefs->GetFloat("Damage"), 0.1f);
    EXPECT_EQ(prefs->GetString("loc.selected_locale"), "tr-TR \xC3\xA7 'quoted'; DROP TABLE prefs;--");
    EXPECT_TRUE(prefs->HasKey("Empty"));
    EXPECT_EQ(prefs->GetString("Empty", "x"), "");

    // Each reader gets its own default when the stored type differs.
    EXPECT_EQ(prefs->GetFloat("Level", 2.5f), 2.5f);
    EXPECT_EQ(prefs->GetString("Level", "none"), "none");
    EXPECT_EQ(prefs->GetInt("Damage", 9), 9);
    EXPECT_EQ(prefs->KindOf("Damage"), PrefKind::Float);

    prefs->SetFloat("Level", 3.0f);  // a write may change the type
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
    SqlitePreferences prefs(dir.path / "nested");
    prefs.SetInt("FirstDataSetData", 1);
    prefs.SetFloat("GAME_TIMER_SECONDS", 12.5f);
    prefs.SetString("AdjustAdId", "abc");
    prefs.DeleteKey("AdjustAdId");
    prefs.SetString("AdjustIDFV", "v");

    // A second connection, as after a killed process, sees every write without any Save.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir.path / "nested" / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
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

TEST(SqlitePreferencesFile, ReopeningReadsTheStoredValuesAndAForeignFileIsRefused) {
    TempDir dir;
    {
        SqlitePreferences prefs(dir.path);
        prefs.SetInt("SessionCountMainManager", 2);
        prefs.SetFloat("Damage", 0.3f);
    }
    SqlitePreferences again(dir.path);
    EXPECT_EQ(again.GetInt("SessionCountMainManager"), 2);
    EXPECT_EQ(again.GetFloat("Damage"), 0.3f);

    TempDir other;
    {
        std::FILE* f = std::fopen((other.path / "prefs.sqlite3").c_str(), "w");
        std::fputs("this is not a database at all, just some text that is long enough", f);
        std::fclose(f);
    }
    EXPECT_THROW(SqlitePreferences{other.path}, base::IOException);
}

TEST(SqlitePreferencesFile, AProcessKilledRightAfterAWriteLosesNothing) {
    TempDir dir;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SqlitePreferences prefs(dir.path);
        prefs.SetInt("SessionCountMainManager", 1);
        prefs.SetString("DailyRewardTimer", "1700000000");
        std::raise(SIGKILL);  // no destructor, no close, no checkpoint
        _exit(0);
    }
    int status = 0;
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
        EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
        prefs.SetInt("Level", 3);
    }
    EXPECT_EQ(SqlitePreferences(dir.path).GetInt("Level"), 3);
}
