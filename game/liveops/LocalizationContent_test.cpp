/*
 * Checks the catalog loader in two ways. One fixture writes small files into a temporary directory
 * and checks what is loaded and how broken input is refused. The other loads the tables from the
 * source tree, gathers the keys that the content files mention, and compares them with the texts
 * of each language. Both keep an engine alive as a member, and its log is part of what they check.
 */
#include "game/liveops/LocalizationContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "base/Errors.h"
#include "engine/Engine.h"
#include "game/framework/ContentLoader.h"

namespace {

namespace fs = std::filesystem;
using platform::localization::Catalog;
namespace Localization = Game::Scripts::SDK::Localization;

class CatalogFilesTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes running at the same time out of each other's
    // directory. The locale de has neither a culture nor a text file here, which the first test
    // relies on.
    CatalogFilesTest() : dir(fs::temp_directory_path() / ("quarry_l10n_" + std::to_string(::getpid()))) {
        fs::create_directories(dir);
        Write("locales.json", R"j({"table": "T", "default": "tr", "fallback": "en", "locales": [
            {"code": "en", "name": "English (en)", "culture": "en"},
            {"code": "tr", "name": "Türkçe (tr)", "culture": "tr"},
            {"code": "de", "name": "Deutsch (de)"}]})j");
        Write("en.json", R"j({"Level": "Level", "Wave": "Wave"})j");
        Write("tr.json", R"j({"Level": "Seviye"})j");
    }
    ~CatalogFilesTest() override { fs::remove_all(dir); }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and the
    // loader sees the whole text. An existing file is replaced.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // Turns the refusal into its message. Only FormatException is caught, so an error of another
    // type still fails the test; "(loaded)" marks a load that was not refused.
    std::string FailureOf() {
        try {
            Localization::LoadLocalizationCatalog(dir);
        } catch (const base::FormatException& e) {
            return e.what();
        }
        return "(loaded)";
    }

    engine::Engine world;
    fs::path dir;
};

TEST_F(CatalogFilesTest, ReadsTheLocaleListAndOneTextFilePerLocale) {
    Catalog c = Localization::LoadLocalizationCatalog(dir);
    EXPECT_EQ(c.tableName, "T");
    EXPECT_EQ(c.defaultLocale, "tr");
    EXPECT_EQ(c.fallbackLocale, "en");
    ASSERT_EQ(c.locales.size(), 3u);
    EXPECT_EQ(c.locales[1].name, "Türkçe (tr)");
    EXPECT_EQ(c.locales[2].culture, "");
    // Indexing with [] inserts a missing key, which is why the check for de below uses count.
    EXPECT_EQ(c.texts["tr"]["Level"], "Seviye");
    EXPECT_EQ(c.texts["en"].size(), 2u);
    // A locale without its file is still offered; it shows the fallback's texts.
    EXPECT_EQ(c.texts.count("de"), 0u);
    EXPECT_TRUE(world.Logs().Contains(base::LogLevel::Error, "[LocalizationContent] Missing texts for de: "));
}

TEST_F(CatalogFilesTest, BrokenFilesFailTheLoadNamingTheFile) {
    // Each Write stays in force for the steps after it. tr.json is still broken when the locale
    // list is replaced below, but the new lists do not name tr, so that file is not read again.
    Write("tr.json", R"j({"Level": 5})j");
    EXPECT_NE(FailureOf().find("tr.json: the text of \"Level\" is not a string"), std::string::npos) << FailureOf();
    // The text breaks off inside a string. The wording then comes from the parser, so only the
    // file name is checked.
    Write("tr.json", R"j({"Level": "Sev)j");
    EXPECT_NE(FailureOf().find("tr.json"), std::string::npos) << FailureOf();
    Write("locales.json", R"j({"locales": [{"code": "en"}, {"code": "en"}]})j");
    EXPECT_NE(FailureOf().find("the locale en is listed twice"), std::string::npos) << FailureOf();
    Write("locales.json", R"j({"locales": [{"name": "English"}]})j");
    EXPECT_NE(FailureOf().find("a locale has no code"), std::string::npos) << FailureOf();
}

// Every key the shipped content and the game's texts ask for is in English and
// Turkish; the other languages hold no key English lacks (a typo there would
// never be shown).
class ShippedTextsTest : public ::testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, which would otherwise compare an empty
    // catalog. A load that throws here fails the test.
    void SetUp() override {
        const char* src = std::getenv("QUARRY_SOURCE_DIR");
        if (!src) GTEST_SKIP() << "QUARRY_SOURCE_DIR not set";
        contentDir = fs::path(src) / "content";
        catalog = Localization::LoadLocalizationCatalog(contentDir / Localization::kLocalizationFolder);
    }

    // Every string under `field`, anywhere in the content file.
    std::set<std::string> KeysIn(const std::string& file, const std::string& field) {
        std::set<std::string> keys;
        Collect(detail::ReadJsonFile(contentDir / file), field, keys);
        return keys;
    }
    // Walks objects and arrays to any depth. A matching field that is not a non-empty string goes
    // to the recursive call, which descends into containers and ignores plain values: [{"petName":
    // "X"}, {"petName": ""}] gives just X.
    static void Collect(const nlohmann::ordered_json& j, const std::string& field, std::set<std::string>& out) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == field && it->is_string() && !it->get<std::string>().empty())
                    out.insert(it->get<std::string>());
                else
                    Collect(*it, field, out);
            }
        } else if (j.is_array()) {
            for (const auto& e : j) Collect(e, field, out);
        }
    }

    engine::Engine world;
    fs::path contentDir;
    Catalog catalog;
};

TEST_F(ShippedTextsTest, EnglishAndTurkishHoldEveryKeyTheGameAsksFor) {
    // Keys listed by hand, because they are not taken from the table fields below. The set drops
    // repeats when the tables add their own.
    std::set<std::string> required{"Level",          "Wave",           "FREE",       "Second",    "Use",
                                   "Meteor",         "Missile",        "UnlockTo",   "Crack",     "Day",
                                   "DailyGiftDesc1", "DailyGiftDesc2", "DailyReady", "DailyDesc", "discount",
                                   "RARE",           "EPIC",           "LEGENDARY"};
    // Fields of the content tables whose values are keys of the string table.
    const std::pair<const char*, const char*> keyFields[] = {
        {"booster_cards.json", "cardTitle"},
        {"booster_cards.json", "cardDescription"},
        {"booster_cards.json", "cardType"},
        {"boosters.json", "boosterName"},
        {"boosters.json", "boosterDescription"},
        {"offer_cards.json", "description"},
        {"offer_cards.json", "infoDescription"},
        {"pets.json", "petName"},
        {"pets.json", "petNameShort"},
        {"pets.json", "petNamePanel"},
        {"pets.json", "petDescription"},
        {"themes.json", "themeName"},
        {"speaking.json", "textOne"},
        {"speaking.json", "textTwo"},
        {"character_upgrades.json", "description"},
        {"character_cards.json", "characterType"},  // hero names are keyed by their character type
    };
    for (const auto& [file, field] : keyFields) {
        auto keys = KeysIn(file, field);
        // Guards against a check that passes on nothing: after a rename of the field, no keys
        // would be found and none would be missed.
        EXPECT_FALSE(keys.empty()) << file << " has no " << field;
        required.insert(keys.begin(), keys.end());
    }

    const auto& en = catalog.texts["en"];
    const auto& tr = catalog.texts["tr"];
    for (const auto& key : required) {
        EXPECT_TRUE(en.count(key)) << "en.json lacks " << key;
        EXPECT_TRUE(tr.count(key)) << "tr.json lacks " << key;
    }
    // Together with the loop below, which holds tr against en as well, this makes the two
    // languages carry exactly the same keys.
    for (const auto& [key, text] : en) EXPECT_TRUE(tr.count(key)) << "tr.json lacks " << key;
    for (const auto& [code, texts] : catalog.texts) {
        for (const auto& [key, text] : texts) {
            EXPECT_TRUE(en.count(key)) << code << ".json has " << key << ", which en.json lacks";
            EXPECT_FALSE(text.empty()) << code << ".json: " << key;
        }
    }
    // A listed locale without its text file is logged as an error by the loader, so it fails the
    // test here although the load itself succeeds.
    for (const auto& e : world.Logs().Entries()) EXPECT_NE(e.level, base::LogLevel::Error) << e.text;
}

}  // namespace
