/*
 * Runs both updaters against a small English and Turkish table and checks what their texts show.
 * One test follows them through start and two language changes, the other destroys an updater
 * while its lookup is still pending.
 */
#include "game/ui/LcUpdaters.h"

#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "game/liveops/testing/LocalizationTesting.h"

namespace {

using namespace Game::Scripts::SDK::Localization;

class UpdaterTest : public ::testing::Test {
protected:
    UpdaterTest() : w({{"Level", "Level"}, {"discount", "DISCOUNT"}}) {
        w.l10n.package->SetText("tr", "Level", "Seviye");
        w.l10n.package->SetText("tr", "discount", "İNDİRİM");
    }

    // Hands the text back through the parameter and the updater as the result. The caller must
    // connect the two before Initialize, because UpdateText returns at once on a null text.
    template <typename T>
    T* Make(engine::Text*& text) {
        text = engine::GameObject::Create("Text")->AddComponent<engine::Text>();
        text->text = "authored";
        return engine::GameObject::Create("Updater")->AddComponent<T>();
    }

    fixtures::LocalizedWorld w;
};

TEST_F(UpdaterTest, BothTextsLocalizeAtStartAndOnEveryLanguageChange) {
    w.t.world->Prefs().SetInt("Level", 4);
    engine::Text* levelText = nullptr;
    engine::Text* badge = nullptr;
    auto* level = Make<LcUpdaterLevelText>(levelText);
    level->levelText = levelText;
    auto* discount = Make<LcDiscountUpdater>(badge);
    discount->targetText = badge;
    level->Initialize();
    discount->Initialize();
    w.t.world->Step();
    EXPECT_EQ(levelText->text, "Level 5");
    EXPECT_EQ(badge->text, "OFF");  // the table's placeholder is not shown as is

    // The new level shows only when the language change runs UpdateText again: stored 5 reads as
    // 6.
    w.t.world->Prefs().SetInt("Level", 5);
    ASSERT_TRUE(w.Select("tr"));
    EXPECT_EQ(levelText->text, "Seviye 6");
    EXPECT_EQ(badge->text, "İNDİRİM");

    w.l10n.package->SetText("en", "discount", "Discount");
    ASSERT_TRUE(w.Select("en"));
    EXPECT_EQ(badge->text, "Discount");
}

TEST_F(UpdaterTest, ARefreshThatArrivesAfterTheUpdaterWasDestroyedLeavesTheTextAlone) {
    // With a latency of three frames the lookup is still open when the updater is destroyed. The
    // text sits on another object and survives, so the callback's check of the text alone would
    // not keep "authored".
    w.l10n.package->lookupLatencyFrames = 3;
    engine::Text* text = nullptr;
    auto* updater = Make<LcUpdaterLevelText>(text);
    updater->levelText = text;
    updater->Initialize();
    engine::Destroy(updater->gameObject());
    w.t.world->StepFrames(5);
    EXPECT_EQ(text->text, "authored");

    // Its subscription went with it: a language change reaches no dead updater.
    ASSERT_TRUE(w.Select("tr"));
    w.t.world->StepFrames(5);
    EXPECT_EQ(text->text, "authored");
}

}  // namespace
