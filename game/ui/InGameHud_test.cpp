// The head-up display: the top bar's texts and bars, its tower-hit effect, the
// boss alert, and the display going dead when the tower falls.
#include "game/ui/InGameHud.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/PlayerCardController.h"
#include "game/battle/SkeletonAnimationController.h"
#include "game/framework/AudioManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/InGamePanelTopArea.h"
#include "game/ui/InGameResultPanels.h"
#include "game/ui/LevelPanels.h"
#include "game/ui/PanelContent.h"
#include "game/ui/WaveInfoProgressController.h"

using namespace Game::Scripts::QuarryRaiders;
using Game::Scripts::SDK::Localization::fixtures::LocalizedWorld;
using FightSystem::CharacterType;

namespace {

// Builds a display with a single spawn card in a world that has a small Turkish word table and one
// theme. The components stay uninitialized until Start, so that a test can change the surroundings
// first.
class HudTest : public ::testing::Test {
protected:
    HudTest() : w({{"Level", "Seviye"}, {"Wave", "Dalga"}, {"VeilOfFrost", "Veil of Frost"}}) {
        // The data manager is registered before the display is built, so that code looking up data
        // during the build or in Start finds it.
        auto* data = w.t.Make<DataManager>("Data");
        data->themeDataContainer = std::make_shared<ThemeDataContainer>();
        ThemeData theme;
        theme.themeName = "VeilOfFrost";
        data->themeDataContainer->themes = {theme};
        w.t.registry->dataManager = data;
        hud = UI::BuildInGameHud(nullptr, cards);
        top = hud.topArea;
    }

    void Start() {
        hud.panel->Initialize();
        top->Initialize();
        hud.waveStrip->Initialize();
    }

    // Call it before Start in tests that listen for sounds. The mixer and its groups are set
    // before Initialize, and the manager is registered only when it is complete.
    void AddAudio() {
        audio = w.t.Make<AudioManager>("Audio");
        audio->scriptableAudio = ScriptableAudio::Default();
        audio->mixer = AudioManager::MakeMixer();
        audio->soundMixerGroup = audio->mixer->AddGroup("Sound");
        audio->musicMixerGroup = audio->mixer->AddGroup("Music");
        audio->Initialize();
        w.t.registry->audioManager = audio;
    }
    // Needs AddAudio first, as audio is null until then; at() throws for a sound missing from the
    // dictionary.
    engine::AudioSource& Source(AudioID id) { return *audio->soundDict.at(id)->source; }

    void Step(float seconds) { w.t.world->StepSeconds(seconds); }
    EventManager& Bus() { return w.t.Bus(); }

    LocalizedWorld w;
    std::array<CharacterType, 1> cards{CharacterType::BlueMelee};
    UI::InGameHud hud;
    UI::InGamePanelTopArea* top = nullptr;
    AudioManager* audio = nullptr;
};

// The waves are left at their defaults, because these tests depend only on how many there are.
Level::CreatedLevelData Waves(int count) {
    Level::CreatedLevelData level;
    level.waves.resize(static_cast<std::size_t>(count));
    return level;
}

}  // namespace

// The saved level counts from zero and the display from one: an absent value shows as 1 and a
// saved 6 as 7.
TEST_F(HudTest, TheLevelShowsFromOneAtOnceAndInTheLanguageOnceTheWordsArrive) {
    Start();
    EXPECT_EQ(top->levelText->text, "Level 1");  // a fresh install: saved level absent
    EXPECT_FLOAT_EQ(top->canvasGroup->alpha(), 0.0f);
    Step(0.1f);
    EXPECT_EQ(top->themeText->text, "Veil of Frost");
    Bus().InvokeEvent(EventTypes::LocalizationLanguageUpdate);
    Step(0.1f);
    EXPECT_EQ(top->levelText->text, "Seviye 1");
    EXPECT_EQ(top->waveProgressText->text, "Dalga ");  // no counter from the waves yet

    // With answers delayed by two frames, the level saved after the request is still the one
    // shown, which proves that the value is read on arrival.
    w.l10n.package->lookupLatencyFrames = 2;
    top->SetProgressText("2/4");
    engine::PlayerPrefs::SetInt("Level", 6);  // read when the words arrive
    Step(0.1f);
    EXPECT_EQ(top->waveProgressText->text, "Dalga 2/4");
    EXPECT_EQ(top->levelText->text, "Seviye 7");

    top->OpenTopArea();
    // The fade is caught half way at 0.25 seconds and must be complete by 0.55.
    Step(0.25f);
    EXPECT_GT(top->canvasGroup->alpha(), 0.0f);
    EXPECT_LT(top->canvasGroup->alpha(), 1.0f);
    Step(0.3f);
    EXPECT_FLOAT_EQ(top->canvasGroup->alpha(), 1.0f);
}

TEST_F(HudTest, TheProgressBarIsTheRunningWavesConnectorAndFillsInATenthOfASecond) {
    Start();
    top->SetWaveProgressBar(0.5f);  // no wave running: nothing to fill, nothing breaks
    top->SetWaveProgress(Waves(3));
    Bus().InvokeEvent(EventTypes::WaveStarted);
    auto* connector = hud.waveStrip->waveInfoProgressNodeList[0]->waveProgressImage;
    ASSERT_EQ(top->waveProgressBar, connector);
    top->SetWaveProgressBar(0.5f);
    // Together these steps make 0.06 of the 0.1 seconds. A linear fill to 0.5 would stand at about
    // 0.3 by then, and the loose bounds leave room for easing and for a late start.
    w.t.world->Step(0.05);
    w.t.world->Step(0.01);
    EXPECT_GT(connector->fillAmount(), 0.1f);
    EXPECT_LT(connector->fillAmount(), 0.5f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(connector->fillAmount(), 0.5f);

    // Ending the first wave and starting the next must move the bar from node 0 to node 1.
    Bus().InvokeEvent(EventTypes::WaveStoped);
    Bus().InvokeEvent(EventTypes::WaveStarted);
    EXPECT_EQ(top->waveProgressBar, hud.waveStrip->waveInfoProgressNodeList[1]->waveProgressImage);

    top->SetBossWaveInfo();
    EXPECT_EQ(top->progressEndImage->sprite, top->bossSprite);
}

// A hit that arrives while the effect is running is dropped, not queued. Once the effect has
// shrunk away and reduceAnimPlaying is cleared, the next hit plays it again.
TEST_F(HudTest, TwoQuickTowerHitsPlayTheHitEffectOnce) {
    Start();
    auto* effect = top->healthReduceAnimController;
    auto& skeleton = *effect->skeletonGraphic;
    Bus().InvokeEvent(EventTypes::PlayerHealthReduceAction);
    // The second hit comes 0.05 seconds into a clip of 0.4, well before its end.
    Step(0.05f);
    Bus().InvokeEvent(EventTypes::PlayerHealthReduceAction);
    ASSERT_EQ(skeleton.played.size(), 1u);
    EXPECT_EQ(skeleton.played[0].name, "animation");
    EXPECT_FALSE(skeleton.played[0].loop);
    Step(0.1f);
    EXPECT_EQ(effect->transform().localScale(), engine::Vector3::one());
    Step(0.6f);  // the clip and the shrink are over
    EXPECT_EQ(effect->transform().localScale(), engine::Vector3::zero());
    EXPECT_FALSE(top->reduceAnimPlaying);
    Bus().InvokeEvent(EventTypes::PlayerHealthReduceAction);
    EXPECT_EQ(skeleton.played.size(), 2u);
}

TEST_F(HudTest, ASecondBossAlertRestartsTheWaitAndTheBossMusicStartsOnce) {
    AddAudio();
    Start();
    hud.bossAlert->Initialize();
    hud.bossAlert->Appear();
    EXPECT_TRUE(hud.redEffect->gameObject()->activeSelf());
    EXPECT_EQ(Source(AudioID::BossAlert).records.size(), 1u);
    // The second alert comes at 1.5 seconds. At 3.4 the music is still silent, though a wait of
    // about 2 seconds from the first alert would be over; at 3.55 it plays, so the wait was
    // counted from the second alert.
    Step(1.5f);
    hud.bossAlert->Appear();
    Step(1.9f);
    EXPECT_FALSE(Source(AudioID::MusicInGameBoss1).isPlaying());
    Step(0.15f);
    EXPECT_TRUE(Source(AudioID::MusicInGameBoss1).isPlaying());
    // A count of one shows that the first alert's wait was dropped and did not start the music as
    // well.
    EXPECT_EQ(Source(AudioID::MusicInGameBoss1).PlayCount(Source(AudioID::MusicInGameBoss1).clip->name), 1);
    Step(0.5f);
    EXPECT_FALSE(hud.bossAlert->gameObject()->activeSelf());
    EXPECT_TRUE(hud.redEffect->gameObject()->activeSelf());  // the vignette stays for the level
}

TEST_F(HudTest, AfterTheTowerFellNoControlOfTheDisplayCanBeUsed) {
    Start();
    auto panels = UI::BuildLevelPanels(nullptr, UI::PanelContent{});
    // Just the lose panel is initialized, as it is the one opened here.
    panels.lose->Initialize();
    auto* buy = hud.cards[0]->buyButton;
    EXPECT_TRUE(buy->CanTap());
    Bus().InvokeEvent(EventTypes::LevelFail);
    EXPECT_FALSE(buy->CanTap());
    // The dead display still catches taps, so they do not fall through to whatever lies behind it.
    EXPECT_TRUE(hud.panel->canvasGroup->blocksRaycasts);
    panels.lose->Appear();
    EXPECT_TRUE(panels.lose->continueButton->CanTap());  // the result panels are apart
}
