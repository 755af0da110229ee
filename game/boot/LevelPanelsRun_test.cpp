// Levels played through their real panels as the game builds them, over the
// shipped content with small hand-made levels and the scripted ad network and
// store: the wave-end cards and their timings, an ad break, the first win with
// its rewards and their doubling and the way back to the main menu, and at
// saved level 2 the unlock card and the chest offer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/mainmenu/testing/MenuPopups.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/testing/KillReds.h"
#include "game/boot/Boot.h"
#include "game/boot/GameAssets.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/data/BoosterCardDataContainer.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"
#include "game/framework/data/LevelListDataContainer.h"
#include "game/framework/testing/BusRecord.h"
#include "game/framework/testing/RedFootmenLevel.h"
#include "game/ui/InGameAdsBreakPanel.h"
#include "game/ui/InGameChestOfferPanel.h"
#include "game/ui/InGameOfferCardController.h"
#include "game/ui/InGameResultPanels.h"
#include "game/ui/InGameUnlockItemPanel.h"
#include "game/ui/RewardShowPanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/WaveCardController.h"
#include "game/ui/WaveCompletedPanel.h"
#include "game/ui/tutorial/TutorialContent.h"
#include "platform/StandIns.h"

namespace {

namespace MenuFixtures = Game::Scripts::QuarryRaiders::UI::MainMenu::fixtures;

using namespace Game::Scripts::Framework::Boot;
namespace QR = Game::Scripts::QuarryRaiders;
namespace UI = QR::UI;
using QR::FightSystem::BoosterCardType;
using QR::FightSystem::CharacterType;
using QR::FightSystem::InGameOfferCardType;
using platform::ads::AdKind;
using E = EventTypes;

// A game started at `storedLevel` whose every level plays waves of the given
// numbers of red fighters, with interstitials from the first level (every
// second wave, no gaps) and on the win panel's continue. Kills drop no gems,
// so the balances move only by what the panels grant.
struct PanelsRun {
    explicit PanelsRun(int storedLevel, std::vector<int> redsPerWave) {
        auto prefs = std::make_unique<engine::MemoryPreferences>();
        prefs->SetInt("Level", storedLevel);
        engine::EngineOptions options;
        options.preferences = std::move(prefs);
        world = std::make_unique<engine::Engine>(std::move(options));
        standIns.Install();
        standIns.analytics->Set("rc_interstitial_normal_cap_values",
                                R"({"Interstitial_cap_first_level":1,"interstitial_waves_per_ad":2,)"
                                R"("Interstitial_time_cap_enabled":false,"Interstitial_cap_after_rewarded_enabled":false})");
        standIns.analytics->Set("rc_interstitial_on_level_end_cap_values_json",
                                R"({"Interstitial_cap_on_next_level_enabled":true})");
        LoadGame(detail::DefaultContentDir());
        auto& assets = GameAssets::Current();
        // The levels' own tutorials are played by the level scene's tutorial tests.
        assets.tutorials = std::make_shared<Game::Scripts::QuarryRaiders::Tutorial::TutorialContent>();
        auto fill = assets.fillData;
        assets.fillData = [fill, storedLevel, redsPerWave](DataManager& data) {
            fill(data);
            Game::Scripts::Framework::fixtures::UseRedFootmenLevel(data, redsPerWave, {0.5f, 0.1f}, storedLevel + 1);
            auto& economy = *data.generalEconomyDataContainer;
            economy.winCurrencyAmountGem2 = 10;
            economy.enemyDefeatCurrencyAmountGem1 = 2;
            economy.enemyDefeatCurrencyAmountGem2Data = {{1, 0.1f}};
            economy.gemDropSpawnWaitGoldCount = 1'000'000;
            // Three free cards: every deal holds each of them.
            auto& cards = data.boosterCardDataContainer->boosterCardDataArray;
            std::erase_if(cards, [](const BoosterCardData& c) {
                return c.rewardedCard || (c.boosterCardType != BoosterCardType::GoldIncome &&
                                          c.boosterCardType != BoosterCardType::DamageExtra &&
                                          c.boosterCardType != BoosterCardType::HealthExtra);
            });
        };
        CurrentBusTrace().onRaise = bus.Observer();
        StartGame();
    }

    int Count(E type) const { return bus.Count(type); }
    float Last(E type) const { return bus.Last(type); }
    static float Now() { return engine::Time::unscaledTime(); }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        return world->StepUntil(done, static_cast<int>(seconds * 60));
    }
    void Seconds(double s) { world->StepSeconds(s); }
    template <typename T>
    static T& Find() {
        return *engine::FindObjectOfType<T>(true);
    }
    static bool Shown(engine::Component& c) { return c.gameObject()->activeInHierarchy(); }
    static engine::Button* PlayButton() {
        auto* object = engine::GameObject::Find("PlayButton");
        return object ? object->GetComponent<engine::Button>() : nullptr;
    }

    bool PlayWave() {
        const int stopped = Count(E::WaveStoped);
        return StepUntil([&] {
            QR::FightSystem::fixtures::KillArrivedReds();
            return Count(E::WaveStoped) > stopped;
        }, 30);
    }
    UI::WaveCompletedPanel& Cards() { return Find<UI::WaveCompletedPanel>(); }
    engine::Button* CardOf(BoosterCardType type) {
        auto& panel = Cards();
        for (std::size_t i = 0; i < panel.waveCardControllers.size(); ++i)
            if (panel.waveCardControllers[i]->myBoosterCardType == type) return panel.cardButtons[i];
        return nullptr;
    }
    UI::PreviewCardImage& Preview(BoosterCardType type) {
        for (auto* preview : Cards().previewCardImage)
            if (preview->boosterCardType == type) return *preview;
        throw std::runtime_error("no preview");
    }
    // A card picked the way a player does: once the deal takes picks.
    void PickAfterArming(BoosterCardType type) {
        Seconds(0.6);
        const int adds = Count(E::BoosterCardAdd);
        ASSERT_TRUE(CardOf(type)->Tap());
        ASSERT_EQ(Count(E::BoosterCardAdd), adds + 1);
    }
    std::string LastInterstitialPlacement() {
        return standIns.analytics->LastText("c_Interstital", "ad_slot_name").value_or("none");
    }
    int Balance(int currency) { return engine::PlayerPrefs::GetInt("Currency" + std::to_string(currency)); }

    std::unique_ptr<engine::Engine> world;
    platform::ScriptedStandIns standIns;
    Game::Scripts::Framework::fixtures::BusRecord bus;
};

constexpr BoosterCardType kPicked = BoosterCardType::DamageExtra;

}  // namespace

TEST(LevelPanelsRunTest, TheFirstLevelThroughItsCardsAnAdBreakAndTheWinWithItsDoublingBackToTheMainMenu) {
    PanelsRun run(0, {1, 1, 1, 22});
    ASSERT_TRUE(run.StepUntil([&] { return run.Count(E::LevelStart) == 1; }, 15));

    // Wave end: a tap 0.3 s after the panel opens is ignored, one at 0.6 s picks,
    // and the next wave comes 0.9 s after the pick.
    ASSERT_TRUE(run.PlayWave());
    auto& cards = run.Cards();
    ASSERT_TRUE(PanelsRun::Shown(cards));
    EXPECT_FALSE(cards.previewCardParent->activeSelf()) << "no previews before the first pick";
    run.Seconds(0.3);
    ASSERT_TRUE(run.CardOf(kPicked)->Tap());
    EXPECT_EQ(run.Count(E::BoosterCardAdd), 0);
    run.Seconds(0.3);
    ASSERT_TRUE(run.CardOf(kPicked)->Tap());
    ASSERT_TRUE(run.CardOf(BoosterCardType::GoldIncome)->Tap());  // one pick per deal
    EXPECT_EQ(run.Count(E::BoosterCardAdd), 1);
    const float picked = PanelsRun::Now();
    EXPECT_EQ(run.Preview(kPicked).cardAmountText->text, "");
    ASSERT_TRUE(run.StepUntil([&] { return run.Count(E::NextWave) == 1; }, 1.5f));
    EXPECT_NEAR(run.Last(E::NextWave) - picked, 0.9f, 0.02f);

    // The second wave end is followed by the ad break: 3, 2, 1, then empty.
    ASSERT_TRUE(run.PlayWave());
    EXPECT_TRUE(cards.previewCardParent->activeSelf());
    run.PickAfterArming(kPicked);
    EXPECT_EQ(run.Preview(kPicked).cardAmountText->text, "x2");
    auto& adBreak = PanelsRun::Find<UI::InGameAdsBreakPanel>();
    ASSERT_TRUE(run.StepUntil([&] { return adBreak.active; }, 1.5f));
    std::vector<std::string> timer{adBreak.timerText->text};
    for (int second = 0; second < 3; ++second) {
        run.Seconds(1.0);
        timer.push_back(adBreak.timerText->text);
    }
    EXPECT_EQ(timer, (std::vector<std::string>{"3", "2", "1", ""}));
    EXPECT_EQ(run.Count(E::NextWave), 2);
    EXPECT_EQ(run.standIns.ads->shows[AdKind::Interstitial].size(), 1u);
    EXPECT_EQ(run.LastInterstitialPlacement(), "wave_end");
    run.standIns.ads->Hide(AdKind::Interstitial);

    ASSERT_TRUE(run.PlayWave());
    run.PickAfterArming(kPicked);
    EXPECT_EQ(run.Preview(kPicked).cardAmountText->text, "x3");
    ASSERT_TRUE(run.StepUntil([&] { return run.Count(E::NextWave) == 3; }, 1.5f));
    EXPECT_FALSE(adBreak.active) << "no break after the third wave";

    // The first win: 25 kills at 2 green and 0.1 purple each, over 75 green and 10 purple.
    const int green = run.Balance(1);
    const int purple = run.Balance(2);
    ASSERT_TRUE(run.PlayWave());
    ASSERT_EQ(run.Count(E::LevelSuccess), 1);
    auto& win = PanelsRun::Find<UI::InGameWinPanel>();
    ASSERT_TRUE(PanelsRun::Shown(win));
    EXPECT_EQ(win.rewardTextGem1->text, "75");
    EXPECT_EQ(win.killCountText->text, "x25");
    EXPECT_EQ(win.killRewardTextGem1->text, "50");
    EXPECT_EQ(win.killRewardTextGem2->text, "2");
    EXPECT_EQ(win.totalTextGem1->text, "125");
    EXPECT_EQ(win.totalTextGem2->text, "12");
    EXPECT_EQ(run.Balance(1), green + 125);
    EXPECT_EQ(run.Balance(2), purple + 12);

    // Doubling through a rewarded advertisement shows 250 and 24 and grants them again.
    const float winShown = PanelsRun::Now();
    ASSERT_TRUE(win.rewardedButton->Tap());
    ASSERT_EQ(run.standIns.ads->shows[AdKind::Rewarded].size(), 1u);
    run.standIns.ads->GrantReward();
    run.standIns.ads->Hide(AdKind::Rewarded);
    EXPECT_EQ(win.totalTextGem1->text, "250");
    EXPECT_EQ(win.totalTextGem2->text, "24");
    EXPECT_EQ(run.Balance(1), green + 250);
    EXPECT_EQ(run.Balance(2), purple + 24);
    EXPECT_FALSE(PanelsRun::Shown(*win.rewardedButton));

    // Continue fades in 2.8 s after the panel opened; it shows the level-end
    // interstitial and asks for the main menu 2.15 s of unscaled time later,
    // which comes once the advertisement has closed.
    ASSERT_TRUE(run.StepUntil([&] { return win.continueCanvasGroup->alpha() == 1.0f; }, 3.5f));
    EXPECT_NEAR(PanelsRun::Now() - winShown, 2.8f + 0.25f, 0.03f);
    run.Seconds(2.5);  // interstitials keep their gap of 5 s after a rewarded advertisement
    const float continued = PanelsRun::Now();
    ASSERT_TRUE(win.continueButton->Tap());
    EXPECT_FALSE(win.continueButton->Tap());
    EXPECT_EQ(run.LastInterstitialPlacement(), "WinPanel_ContinueButton");
    ASSERT_TRUE(run.standIns.ads->IsShowing(AdKind::Interstitial));
    run.Seconds(3.0);
    ASSERT_EQ(run.Count(E::GoToMainMenu), 1);
    EXPECT_NEAR(run.Last(E::GoToMainMenu) - continued, 2.15f, 0.02f);
    run.Seconds(5.0);
    EXPECT_EQ(PanelsRun::PlayButton(), nullptr) << "the main menu waits for the advertisement";
    run.standIns.ads->Hide(AdKind::Interstitial);
    ASSERT_TRUE(run.StepUntil([&] { return (MenuFixtures::AnswerMenu(), PanelsRun::PlayButton() && PanelsRun::PlayButton()->CanTap()); }, 10));
}

TEST(LevelPanelsRunTest, AtSavedLevelTwoTheUnlockCardStartsTheLevelOnceAndTheChestOfferFollowsTheMiddleWave) {
    PanelsRun run(2, {1, 1, 1});
    ASSERT_TRUE(run.StepUntil([&] { return (MenuFixtures::AnswerMenu(), PanelsRun::PlayButton() && PanelsRun::PlayButton()->CanTap()); }, 15));
    ASSERT_TRUE(PanelsRun::PlayButton()->Tap());

    // The archer unlocks at this level: its card comes before play, and continue starts the level once.
    ASSERT_TRUE(run.StepUntil([&] {
        auto* panel = engine::FindObjectOfType<UI::InGameUnlockItemPanel>(true);
        return panel && PanelsRun::Shown(*panel);
    }, 15));
    auto& unlock = PanelsRun::Find<UI::InGameUnlockItemPanel>();
    EXPECT_EQ(run.Count(E::LevelStart), 0);
    EXPECT_EQ(unlock.characterSkeletonGraphic->skinName(), "archer");
    run.Seconds(0.35);
    EXPECT_EQ(unlock.confettiImage->playCount, 1);
    for (int tap = 0; tap < 3; ++tap) {
        unlock.continueButton->Tap();
        run.Seconds(0.02);
    }
    unlock.continueButton->Click();  // even a press that gets past the closing panel starts nothing more
    run.Seconds(1.0);
    EXPECT_EQ(run.Count(E::LevelStart), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UnlockShowedBlueArcher"), 1);

    ASSERT_TRUE(run.PlayWave());
    run.PickAfterArming(kPicked);
    ASSERT_TRUE(run.StepUntil([&] { return run.Count(E::NextWave) == 1; }, 1.5f));

    // The middle wave is the chest-offer wave: the panel opens 1.9 s after the chest starts.
    engine::PlayerPrefs::SetInt("Currency1", 150);
    engine::PlayerPrefs::SetInt("Currency2", 15);
    ASSERT_TRUE(run.PlayWave());
    const float chestStarts = engine::Time::time();
    auto& chest = PanelsRun::Find<UI::InGameChestOfferPanel>();
    EXPECT_FALSE(PanelsRun::Shown(chest));
    EXPECT_FALSE(PanelsRun::Shown(run.Cards()));
    // The two drawn cards: the purple-gem damage card and the green-gem health card
    // (the pool holds the miner card while a miner can still be added).
    const bool minerOffered = PanelsRun::Find<QR::Level::PlayerMinersManager>().MinerAddAvailable();
    engine::Random::Script({minerOffered ? 1.0 : 0.0, minerOffered ? 1.0 : 0.0});
    ASSERT_TRUE(run.StepUntil([&] { return PanelsRun::Shown(chest); }, 3));
    EXPECT_NEAR(engine::Time::time() - chestStarts, 1.9f, 0.02f);
    std::vector<InGameOfferCardType> dealt;
    for (auto* card : chest.inGameOfferCardControllers) dealt.push_back(card->cardType);
    ASSERT_EQ(dealt, (std::vector<InGameOfferCardType>{InGameOfferCardType::GoldIncome, InGameOfferCardType::DamageExtra,
                                                        InGameOfferCardType::HealthExtra}));

    // Free, purple gems, green gems: the third claim closes the panel 1.25 s later with confetti once.
    run.Seconds(0.3);
    // One purple gem short: the level's shop opens over the cards and claims nothing; its close
    // leaves the cards up and the level's time alone.
    engine::PlayerPrefs::SetInt("Currency2", 14);
    auto& shop = PanelsRun::Find<UI::MainMenu::ShopPanel>();
    ASSERT_TRUE(chest.inGameOfferCardControllers[1]->cardButtons[0]->Tap());
    EXPECT_FALSE(chest.inGameOfferCardControllers[1]->claimed);
    ASSERT_TRUE(run.StepUntil([&] { return shop.closeButton->CanTap(); }, 1));
    ASSERT_TRUE(shop.closeButton->Tap());
    run.Seconds(0.5);
    EXPECT_FALSE(PanelsRun::Shown(shop));
    EXPECT_TRUE(PanelsRun::Shown(chest));
    EXPECT_EQ(run.Count(E::OnPause), run.Count(E::OnResume));
    engine::PlayerPrefs::SetInt("Currency2", 15);
    for (auto* card : chest.inGameOfferCardControllers) ASSERT_TRUE(card->cardButtons[0]->Tap());
    const float claimed = PanelsRun::Now();
    EXPECT_EQ(run.Balance(2), 0);
    EXPECT_EQ(run.Balance(1), 30);
    auto& confetti = *UI::MainMenu::RewardShowPanel::Instance->confettiParticle;
    EXPECT_EQ(confetti.playCount, 1);
    ASSERT_TRUE(run.StepUntil([&] { return !chest.canvasGroup->interactable; }, 2));
    EXPECT_NEAR(PanelsRun::Now() - claimed, 1.25f, 0.02f);
    // The flow goes on: this second wave end is also the one an ad break follows.
    EXPECT_TRUE(PanelsRun::Find<UI::InGameAdsBreakPanel>().active);
    EXPECT_EQ(confetti.playCount, 1);
}
