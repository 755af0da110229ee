/*
 * Turns the deaths of red fighters into currency on the ground and has magnets gather it. A death
 * event leads through DropAction to a pooled drop object; drops reported to
 * CurrencyDropObjectAdded are sorted into one pile per currency, and the level timer runs
 * CheckMagnet, which hands a pile to a magnet. The kill, gold and pile counters are not reset at a
 * level's start or end, so each sequence carries on into the next level.
 */
#include "game/battle/CurrencyDropManager.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "game/battle/BattleServices.h"
#include "game/battle/CharacterBase.h"
#include "game/battle/CurrencyDropObject.h"
#include "game/battle/CurrencyMagnet.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"

namespace Game::Scripts::QuarryRaiders {

using CurrencyDrop::CurrencyDropObject;
using CurrencyDrop::CurrencyMagnet;

CurrencyDropManager* CurrencyDropManager::Instance = nullptr;

CurrencyDropManager::~CurrencyDropManager() {
    // Destroying an older manager must not clear the pointer once a newer one has taken it over.
    if (Instance == this) Instance = nullptr;
}

void CurrencyDropManager::InitTest() { Instance = this; }

void CurrencyDropManager::Initialize() {
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::CharacterDie, EventHandler::Of<&CurrencyDropManager::CharacterDie>(this), true);
        bus->Register(EventTypes::LevelEnded, EventHandler::Of<&CurrencyDropManager::LevelEnded>(this), true);
        bus->Register(EventTypes::LevelStart, EventHandler::Of<&CurrencyDropManager::LevelStart>(this), true);
    }
    auto* data = detail::Data();
    // Without economy data the values already in the fields stay in force, and the handlers
    // registered above still work.
    if (!data || !data->generalEconomyDataContainer) return;
    const auto& economy = *data->generalEconomyDataContainer;
    gemDropSpawnWaitGoldCount = economy.gemDropSpawnWaitGoldCount;
    goldDropValue = economy.goldDropValue;
    gem1DropValue = economy.gem1DropValue;
    gem2DropValue = economy.gem2DropValue;
    gem2DropChancePercent = economy.gem2DropChancePercent;
    // The fraction is cut off, so 2.9 gives two coins for each gold drop.
    goldSpawnMultiplier = engine::Mathf::TruncToInt(economy.GetGoldSpawnCount());
}

void CurrencyDropManager::LevelStart(const EventArgsPtr&) {
    // A second start without an end in between must not leave two timers running, which would
    // collect at double pace.
    waitDisposable.Dispose();
    waitDisposable = StartTimer(kCollectionSeconds, [this] { CheckMagnet(); }, engine::Clock::Game, true);
}

void CurrencyDropManager::LevelEnded(const EventArgsPtr&) { waitDisposable.Dispose(); }

void CurrencyDropManager::CharacterDie(const EventArgsPtr& args) {
    auto* died = ArgsIf<CharacterBaseArgs>(args);
    if (!died || !died->Value || died->Value->team() != FightSystem::Teams::Red) return;
    auto* character = died->Value;
    const engine::Vector3 point =
        character->deadParticlePosition ? character->deadParticlePosition->position() : character->transform().position();
    DropAction(point);
}

void CurrencyDropManager::DropAction(engine::Vector3 position) {
    ++killCounter;
    // Zero switches drops off and also keeps the remainder from dividing by zero.
    if (dropSpawnCount == 0 || killCounter % dropSpawnCount != 0) return;
    // With both counts at 3, kills 3, 6 and 9 give gold, kill 12 gives a gem and kill 15 gives
    // gold again.
    if (goldSpawnCounter >= gemDropSpawnWaitGoldCount) {
        goldSpawnCounter = 0;
        if (engine::Random::Range(0, 100) < gem2DropChancePercent)
            Drop(position, 2, gem2DropValue);
        else
            Drop(position, 1, gem1DropValue);
        return;
    }
    // Counts gold drops, not coins, so a higher multiplier does not bring the next gem sooner.
    ++goldSpawnCounter;
    for (int i = 0; i < goldSpawnMultiplier; ++i) Drop(position, 0, goldDropValue);
}

void CurrencyDropManager::Drop(engine::Vector3 position, int currency, int value) {
    auto* object = detail::TakeFromPool(GameObjectPoolID::CurrencyDropObject);
    // The counters have already moved on, so a drop the pool cannot supply is lost, not postponed.
    if (!object) return;
    if (auto* drop = object->GetComponent<CurrencyDropObject>()) drop->CurrencyDrop(position, currency, value);
}

void CurrencyDropManager::CheckMagnet() {
    // Runs through 1, 2, 3, 0, where 3 is the pause.
    counter = (counter + 1) % 4;
    std::vector<engine::Ref<CurrencyDropObject>>* pile = nullptr;
    int currency = 0;
    switch (counter) {
        case 1: pile = &_currencyDropObjectGem1; currency = 1; break;
        case 2: pile = &_currencyDropObjectGem2; currency = 2; break;
        case 0: pile = &_currencyDropObjectGold; currency = 0; break;
        default: return;  // the pause between purple and gold
    }
    // Drops destroyed in the meantime are removed first, so a pile of nothing but dead references
    // does not use up a magnet.
    std::erase_if(*pile, [](const auto& d) { return !d; });
    if (pile->empty()) return;
    auto* object = detail::TakeFromPool(GameObjectPoolID::CurrencyMagnet);
    // Leaving before the clear keeps the pile for its next turn, four seconds later.
    if (!object) return;
    if (auto* magnet = object->GetComponent<CurrencyMagnet>()) magnet->CurrencyMagnetStart(currency, *pile);
    // The magnet has been given these drops, so the pile is emptied to keep them from going to a
    // second one.
    pile->clear();
}

void CurrencyDropManager::CurrencyDropObjectAdded(CurrencyDropObject* drop) {
    if (!drop) return;
    switch (drop->currencyID) {
        case 0: _currencyDropObjectGold.emplace_back(drop); break;
        case 1: _currencyDropObjectGem1.emplace_back(drop); break;
        case 2: _currencyDropObjectGem2.emplace_back(drop); break;
        // A drop with another currency number joins no pile, so no magnet is sent for it.
        default: break;
    }
}

}  // namespace Game::Scripts::QuarryRaiders
