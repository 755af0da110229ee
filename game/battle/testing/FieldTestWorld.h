#pragma once
// Test support: the battle's test world with the field economy on top - the
// miner table and economy numbers of a small fixture, a currency manager that
// keeps the balances, English texts for the field's words, and the field
// itself (miners, drops, tower, sky, camera, backdrops) built but not started.
#include <memory>
#include <string>

#include "engine/Preferences.h"
#include "engine/anim/SkeletonData.h"
#include "game/battle/FieldPrefabs.h"
#include "game/battle/PlayerMinerController.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"
#include "game/framework/data/MinerDataContainer.h"
#include "game/framework/data/SpriteDataContainer.h"
#include "game/framework/data/TowerDataContainer.h"
#include "game/liveops/testing/LocalizationTesting.h"

namespace Game::Scripts::QuarryRaiders::fixtures {

namespace QR = Game::Scripts::QuarryRaiders;
namespace battle = QR::FightSystem::fixtures;
using QR::FightSystem::GameFlow;

// One beat a second: the mining clip strikes half-way through.
inline std::shared_ptr<const engine::SkeletonData> FixtureMinerSkeleton() {
    auto d = std::make_shared<engine::SkeletonData>();
    d->name = "Miner";
    d->AddAnimation({"Miners_IDLE", 1.0f, true, {}});
    // A footstep beat too: only "MINE" pays.
    d->AddAnimation({"Miners_MINE", 1.0f, true, {{"STEP", 0.1f}, {"MINE", 0.5f}}});
    d->AddAnimation({"Miners_MINE_BOOSTED", 0.5f, true, {{"MINE", 0.25f}}});
    d->AddAnimation({"Miners_BOOSTERACTIVETED", 1.35f, false, {}});
    return d;
}

class FieldTestWorld : public battle::BattleTestWorld {
public:
    SDK::Localization::fixtures::Localization l10n = SDK::Localization::fixtures::Install({{"Second", "sec"}, {"FREE", "FREE"}});
    CurrencyManager* currency = nullptr;
    QR::Field field;
    // What GameFlowManager::flow would say; the miners read it.
    GameFlow flow = GameFlow::None;

    explicit FieldTestWorld(int minerSlots = 3, float minerDamage = 10) {
        auto miner = battle::Row(battle::CharacterType::Miner1, battle::Teams::Blue, GameObjectPoolID::BlueMelee);
        miner.attackDamage = minerDamage;
        data->characterInformationDataContainer->playerCharacterInformation.push_back(miner);
        data->characterInformationDataContainer->Initialize();
        data->minerDataContainer = std::make_shared<MinerDataContainer>();
        data->minerDataContainer->minerPurchaseCosts = {40, 80, 100};
        data->minerDataContainer->minerSpeedGeneralMultipliers = {1.0f, 1.2f, 1.5f};
        data->generalEconomyDataContainer = std::make_shared<GeneralEconomyDataContainer>();
        data->generalEconomyDataContainer->goldSpawnMultiplierData = {{1, 1.0f}};
        data->spriteDataContainer = std::make_shared<SpriteDataContainer>();
        for (auto [type, name] : {std::pair{QR::FightSystem::SpriteType::Gold, "gold"},
                                  std::pair{QR::FightSystem::SpriteType::GemGreen, "green"},
                                  std::pair{QR::FightSystem::SpriteType::GemPurple, "purple"}})
            data->spriteDataContainer->spriteData.push_back({type, name});
        data->spriteDataContainer->BuildMap();
        data->towerDataContainer = std::make_shared<TowerDataContainer>();
        data->towerDataContainer->towerDataArray.push_back({{"intact", "damaged", "destroyed"}, 200, 3});

        currency = engine::GameObject::Create("Currency")->AddComponent<CurrencyManager>();
        currency->Initialize();
        l10n.Start(engine);

        QR::FieldLayout layout;
        layout.minerSlots = minerSlots;
        layout.minerSkeleton = FixtureMinerSkeleton();
        layout.backdrops = {"b0", "b1", "b2", "b3"};
        field = QR::BuildField(nullptr, layout);
        field.SetGameFlow([this] { return flow; });
        boosters()._playerMinersManager = field.minersManager;
    }

    QR::Level::PlayerMinersManager& miners() { return *field.minersManager; }
    QR::Level::PlayerMinerController& miner(std::size_t slot) { return *field.miners.at(slot); }

    // Starts the miners as the level's start pass would.
    void StartMiners() {
        field.minersManager->Initialize();
        for (auto* m : field.miners) m->Initialize();
    }
    // A wave begins or ends as the game flow and the wave manager make it.
    void BeginWave() {
        flow = GameFlow::WaveComing;
        main->eventManager->InvokeEvent(EventTypes::WaveStarted);
    }
    void EndWave() {
        flow = GameFlow::WaveEnded;
        main->eventManager->InvokeEvent(EventTypes::WaveStoped);
    }

    int Gold() const { return engine::PlayerPrefs::GetInt(PrefKeys::Currency(0), 0); }
    // The gold the miners raised so far, swing by swing.
    std::vector<int> GoldEarned() const {
        std::vector<int> out;
        for (const auto& e : Events(EventTypes::CurrencyEarned)) {
            auto& a = ArgsAs<CurrencyArgs>(e.args);
            if (a.CurrencyId == 0) out.push_back(a.ChangeValue);
        }
        return out;
    }
};

}  // namespace Game::Scripts::QuarryRaiders::fixtures
