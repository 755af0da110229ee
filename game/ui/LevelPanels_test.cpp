// The panels the flow opens, each ended by its one continue button the way the
// full panel ends.
#include "game/ui/LevelPanels.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/WaveManager.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/liveops/testing/LiveOpsWorld.h"
#include "game/ui/InGameHud.h"

using Game::Scripts::SDK::fixtures::LiveOpsWorld;
namespace QR = Game::Scripts::QuarryRaiders;
using E = EventTypes;

namespace {

struct PanelsWorld : LiveOpsWorld {
    QR::UI::LevelPanels panels;
    QR::GameFlowManager* flow = nullptr;
    std::vector<EventTypes> raised;

    PanelsWorld() {
        Prefs().SetInt("Level", 5);  // an interstitial may show
        Start();
        panels = QR::UI::BuildLevelPanels(nullptr);
        for (auto* panel : std::initializer_list<IInitializable*>{panels.waveCompleted, panels.chestOffer, panels.adsBreak,
                                                                  panels.win, panels.lose})
            panel->Initialize();
        auto* object = engine::GameObject::Create("Level");
        auto* waves = object->AddComponent<QR::Level::WaveManager>();
        flow = object->AddComponent<QR::GameFlowManager>();
        flow->_waveManager = waves;
        panels.waveCompleted->_gameFlowManager = flow;
        panels.chestOffer->_gameFlowManager = flow;
        panels.unlockItem->gameFlowManager = flow;
        for (auto type : {E::NextWave, E::GoToMainMenu, E::LevelStart})
            Bus().Register(type, EventHandler::Function([this, type](const EventArgsPtr&) { raised.push_back(type); }), false);
    }
    int Count(EventTypes type) const { return static_cast<int>(std::count(raised.begin(), raised.end(), type)); }
};

}  // namespace

TEST(LevelPanelsTest, TheWaveEndAndChestPanelsContinueIntoTheNextWave) {
    PanelsWorld w;
    for (PanelManager* panel : {static_cast<PanelManager*>(w.panels.waveCompleted), static_cast<PanelManager*>(w.panels.chestOffer)}) {
        auto* button = panel == w.panels.waveCompleted ? w.panels.waveCompleted->nextWaveButton : w.panels.chestOffer->continueButton;
        EXPECT_FALSE(button->Tap());  // hidden until the flow opens it
        if (panel == w.panels.chestOffer)
            w.panels.chestOffer->OpenInGameChestOfferPanel();
        else
            panel->Appear();
        const int before = w.Count(E::NextWave);
        ASSERT_TRUE(button->Tap());
        EXPECT_EQ(w.Count(E::NextWave), before + 1);
        w.Seconds(0.5);
        EXPECT_FALSE(panel->gameObject()->activeSelf());
    }
}

TEST(LevelPanelsTest, TheAdBreakStartsTheNextWaveAndAsksForTheWaveEndInterstitial) {
    PanelsWorld w;
    ASSERT_TRUE(w.inter->IsReady());
    w.panels.adsBreak->OpenAdsBreakPanel();
    EXPECT_EQ(w.Count(E::NextWave), 1);
    EXPECT_EQ(w.standIns.ads->shows[platform::ads::AdKind::Interstitial].size(), 1u);
}

TEST(LevelPanelsTest, TheUnlockCardStartsPlayOnceHoweverOftenContinueIsPressed) {
    PanelsWorld w;
    CharacterCardData card;
    w.panels.unlockItem->OpenUnlockCard(card);
    auto* button = w.panels.unlockItem->continueButton;
    ASSERT_TRUE(button->Tap());
    button->Click();
    EXPECT_EQ(w.Count(E::LevelStart), 1);
}

TEST(LevelPanelsTest, TheResultPanelsLeadBackToTheMainMenuOnce) {
    PanelsWorld w;
    for (auto* button : {w.panels.win->continueButton, w.panels.lose->continueButton}) {
        button->gameObject()->transform().parent()->gameObject()->SetActive(true);
        const int before = w.Count(E::GoToMainMenu);
        ASSERT_TRUE(button->Tap());
        EXPECT_FALSE(button->Tap());
        EXPECT_EQ(w.Count(E::GoToMainMenu), before + 1);
    }
}
