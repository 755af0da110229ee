// The wave strip: one node per wave by its kind, ticked off wave by wave.
#include "game/ui/WaveInfoProgressController.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/ui/Widgets.h"
#include "game/battle/WaveManager.h"
#include "game/framework/testing/TestRegistry.h"
#include "game/ui/InGameHud.h"

using namespace Game::Scripts::QuarryRaiders;
using FightSystem::WaveType;
using UI::InGame::WaveInfoProgressController;

namespace {

class WaveStripTest : public ::testing::Test {
protected:
    WaveStripTest() {
        std::array<FightSystem::CharacterType, 0> noCards{};
        strip = UI::BuildInGameHud(nullptr, noCards).waveStrip;
        waves = t.Make<Level::WaveManager>("Waves");
        strip->_waveManager = waves;
        strip->Initialize();
    }

    // `count` waves; the listed ones bring a boss; the wave manager's kinds as given.
    void Build(int count, std::vector<int> bossWaves, std::vector<WaveType> types) {
        Level::CreatedLevelData level;
        level.waves.resize(static_cast<std::size_t>(count));
        for (int b : bossWaves) {
            Level::Wave boss;
            boss.bossWave = true;
            level.waves[static_cast<std::size_t>(b)].loverWaves = {Level::Wave{}, boss};
        }
        waves->waveTypes = std::move(types);
        waves->_createWaveTypes = true;
        strip->SetWaveProgress(level);
    }
    std::vector<std::string> Kinds() const {
        std::vector<std::string> names;
        for (auto* node : strip->waveInfoProgressNodeList) names.push_back(node->gameObject()->name);
        return names;
    }

    Game::Scripts::Framework::fixtures::TestRegistry t;
    WaveInfoProgressController* strip = nullptr;
    Level::WaveManager* waves = nullptr;
};

}  // namespace

TEST_F(WaveStripTest, EachWaveGetsTheNodeOfItsKindAndTheFirstWaveIsLaidOutLast) {
    Build(5, {4}, {WaveType::Standard, WaveType::Standard, WaveType::ChestOffer, WaveType::Standard, WaveType::Boss});
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"StartProgressNode", "StandardProgressNode", "ChestProgressNode",
                                                 "StandardProgressNode", "BossEndProgressNode"}));
    const auto& laidOut = strip->objectTargetTransform->children();
    ASSERT_EQ(laidOut.size(), 5u);
    EXPECT_EQ(laidOut.front(), &strip->waveInfoProgressNodeList[4]->transform());
    EXPECT_EQ(laidOut.back(), &strip->waveInfoProgressNodeList[0]->transform());
    EXPECT_EQ(strip->waitingTransform->childCount(), 0);
}

TEST_F(WaveStripTest, ALevelWhoseLastWaveHasNoBossEndsWithTheStandardEnd) {
    Build(3, {}, {WaveType::Standard, WaveType::Standard, WaveType::Standard});
    EXPECT_EQ(Kinds().back(), "StandardEndProgressNode");
}

TEST_F(WaveStripTest, FinishedWavesAreTickedOffAndTheRunningWavesConnectorIsHandedOut) {
    Build(4, {}, std::vector<WaveType>(4, WaveType::Standard));
    for (int i = 0; i < 3; ++i) t.Bus().InvokeEvent(EventTypes::WaveStoped);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(strip->waveInfoProgressNodeList[static_cast<std::size_t>(i)]->waveCompletedObject->activeSelf(), i < 3);
    EXPECT_EQ(strip->GetProgressImage(), strip->waveInfoProgressNodeList[3]->waveProgressImage);
    t.Bus().InvokeEvent(EventTypes::WaveStoped);
    t.Bus().InvokeEvent(EventTypes::WaveStoped);  // one more than there are waves: nothing breaks
    EXPECT_EQ(strip->GetProgressImage(), nullptr);

    strip->CleanProgress();
    EXPECT_TRUE(strip->waveInfoProgressNodeList.empty());
}
