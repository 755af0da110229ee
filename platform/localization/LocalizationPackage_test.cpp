/*
 * Drives a scripted and a desktop localization package through start, lookup, locale change and
 * failure. The fixture installs a scripted package in its own engine world, and results that take
 * frames appear only as the tests step that world. A lookup needs a finished start, so most tests
 * call Start first. Failures are held in the returned task and surface when Get is called on it.
 */
#include "platform/localization/LocalizationPackage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/localization/DesktopLocalizationPackage.h"
#include "platform/localization/ScriptedLocalizationPackage.h"

namespace {

using namespace platform::localization;

class PackageTest : public ::testing::Test {
protected:
    // English is added first and Turkish is the default, so index 0 of the available locales is
    // not the one selected at start. "Wave" has no Turkish text, which leaves it to the fallback.
    PackageTest() {
        package->AddLocale("en", "English (en)", "en");
        package->AddLocale("tr", "Türkçe (tr)", "tr");
        package->SetDefaultLocale("tr");
        package->SetFallbackLocale("en");
        package->SetText("en", "Level", "Level");
        package->SetText("en", "Wave", "Wave");
        package->SetText("tr", "Level", "Seviye");
    }

    // Steps the world until the lookup completes, then returns its text or rethrows its failure.
    // EXPECT is used because gtest's ASSERT macros cannot return from a function with a result.
    std::string Get(const std::string& table, const std::string& key) {
        auto lookup = package->GetLocalizedStringAsync(table, key);
        EXPECT_TRUE(world.StepUntil([&] { return lookup.IsCompleted(); }, 10));
        return lookup.Get();
    }

    // A failed ASSERT here leaves only this helper, not the calling test. The final Get rethrows a
    // failed start.
    void Start() {
        auto start = package->InitializeAsync();
        ASSERT_TRUE(world.StepUntil([&] { return start.IsCompleted(); }, 10));
        start.Get();
    }

    // Must stay declared before the package: members are initialized in order, and installing the
    // package needs a current world.
    engine::Engine world;
    std::shared_ptr<ScriptedLocalizationPackage> package = InstallScriptedPackage("Strings");
};

TEST_F(PackageTest, LookupsTakeTheSelectedLocaleThenTheFallbackThenTheMissingEntryText) {
    std::vector<std::string> changes;
    package->SelectedLocaleChanged.Connect([&](const Locale* l) { changes.push_back(l ? l->code : "none"); });
    EXPECT_TRUE(package->AvailableLocales().empty());
    EXPECT_THROW(Get("Strings", "Level"), base::InvalidOperationException);

    Start();
    ASSERT_NE(package->SelectedLocale(), nullptr);
    EXPECT_EQ(package->SelectedLocale()->code, "tr");
    EXPECT_TRUE(changes.empty()) << "the start's own choice is not a change";
    EXPECT_EQ(package->AvailableLocales().size(), 2u);

    EXPECT_EQ(Get("Strings", "Level"), "Seviye");
    EXPECT_EQ(Get("Strings", "Wave"), "Wave");
    // A key missing from both locales yields a text naming the key, table and selected locale,
    // while an unknown table throws.
    EXPECT_EQ(Get("Strings", "Nope"), "No translation found for 'Nope' in Strings (tr)");
    EXPECT_THROW(Get("Other", "Level"), base::KeyNotFoundException);
}

TEST_F(PackageTest, TheChangeEventReportsRealChangesOnly) {
    Start();
    std::vector<std::string> changes;
    package->SelectedLocaleChanged.Connect([&](const Locale* l) { changes.push_back(l ? l->code : "none"); });
    const Locale en = package->AvailableLocales()[0];
    package->SelectedLocale(&en);
    package->SelectedLocale(&en);
    package->SelectedLocale(nullptr);
    package->SelectedLocale(nullptr);
    // From "tr", the four calls select en, en, none, none; the two repeats stay silent, leaving
    // two entries.
    EXPECT_EQ(changes, (std::vector<std::string>{"en", "none"}));
}

TEST_F(PackageTest, ScriptedStartAndLookupsTakeTheirFramesAndFailWhenTold) {
    package->startLatencyFrames = 3;
    auto start = package->InitializeAsync();
    world.StepFrames(2);
    EXPECT_FALSE(start.IsCompleted());
    // Two more frames make four, past the three the start waits for.
    world.StepFrames(2);
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    package->InitializeAsync();  // the one start, not a second one
    EXPECT_EQ(package->startCalls, 1);

    package->lookupLatencyFrames = 2;
    package->lookupFailure = "table lost";
    auto lookup = package->GetLocalizedStringAsync("Strings", "Level");
    world.Step();
    EXPECT_FALSE(lookup.IsCompleted());
    world.StepFrames(2);
    EXPECT_THROW(lookup.Get(), std::runtime_error);

    // This package is not installed and has no latency, so its start fails without the world being
    // stepped.
    auto second = std::make_shared<ScriptedLocalizationPackage>("Strings");
    second->startFailure = "no tables";
    auto failed = second->InitializeAsync();
    EXPECT_THROW(failed.Get(), std::runtime_error);
    EXPECT_FALSE(second->IsInitialized());
}

TEST_F(PackageTest, ASubscriptionFollowsTheInstalledPackageAndEndsWithItsOwner) {
    Start();
    int calls = 0;
    {
        SelectedLocaleSubscription subscription;
        ASSERT_TRUE(subscription.Connect([&](const Locale*) { ++calls; }));
        package->SelectedLocale(nullptr);
    }
    package->SelectedLocale(&package->AvailableLocales()[0]);
    // Only the change inside the block counts, since leaving it destroyed the subscription before
    // the locale went back to English.
    EXPECT_EQ(calls, 1);

    SelectedLocaleSubscription outlives;
    outlives.Connect([&](const Locale*) { ++calls; });
    // Uninstalling and then dropping the fixture's pointer comes before Disconnect, which must
    // cope with the package being gone. Connect then reports false because nothing is installed.
    InstallPackage(nullptr);
    package.reset();  // the subscriber is left with nothing to disconnect from
    outlives.Disconnect();
    EXPECT_FALSE(outlives.Connect([](const Locale*) {}));
}

TEST(DesktopPackageTest, TheCatalogIsReadAtStartAndALoaderFailureFailsTheStart) {
    engine::Engine world;
    int loads = 0;
    DesktopLocalizationPackage good([&] {
        ++loads;
        Catalog c;
        c.tableName = "Strings";
        c.locales = {{"en", "English (en)", "en"}, {"de", "Deutsch (de)", "de"}};
        c.defaultLocale = "fr";  // unknown: the first locale
        c.texts["en"]["Level"] = "Level";
        return c;
    });
    // Construction alone must not run the loader.
    EXPECT_EQ(loads, 0);
    // The world is not stepped in this test, so the start and the lookup have to complete on their
    // own.
    auto start = good.InitializeAsync();
    EXPECT_TRUE(start.IsCompletedSuccessfully());
    EXPECT_EQ(good.SelectedLocale()->code, "en");
    EXPECT_EQ(good.GetLocalizedStringAsync("Strings", "Level").Get(), "Level");

    // The explicit return type is needed because a body that only throws would be deduced as
    // returning void.
    DesktopLocalizationPackage broken([]() -> Catalog { throw std::runtime_error("de.json: unexpected end"); });
    auto failed = broken.InitializeAsync();
    EXPECT_THROW(failed.Get(), std::runtime_error);
    EXPECT_TRUE(broken.AvailableLocales().empty());
}

}  // namespace
