#pragma once
// Decides which red kills drop coins or gems and collects the lying drops:
// every dropSpawnCount-th kill drops, gold first and a gem after
// gemDropSpawnWaitGoldCount gold drops; once a second from the level's start a
// magnet takes one pile (green, purple, a pause, gold, ...), so each pile is
// collected every four seconds until the level ends.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::QuarryRaiders {

namespace CurrencyDrop {
class CurrencyDropObject;
}

class CurrencyDropManager : public engine::Component, public IInitializable, public engine::IInjectable {
public:
    static CurrencyDropManager* Instance;
    static constexpr float kCollectionSeconds = 1.0f;

    int dropSpawnCount = 3;  // a scene value; the economy data does not replace it
    int gemDropSpawnWaitGoldCount = 3;
    int goldDropValue = 5;
    int gem1DropValue = 2;
    int gem2DropValue = 2;
    int killCounter = 0;
    int goldSpawnCounter = 0;
    std::vector<engine::Ref<CurrencyDrop::CurrencyDropObject>> _currencyDropObjectGold;
    std::vector<engine::Ref<CurrencyDrop::CurrencyDropObject>> _currencyDropObjectGem1;
    std::vector<engine::Ref<CurrencyDrop::CurrencyDropObject>> _currencyDropObjectGem2;
    engine::TimerHandle waitDisposable;
    int counter = 0;
    int goldSpawnMultiplier = 1;
    int gem2DropChancePercent = 0;

    ~CurrencyDropManager() override;

    void InitTest();
    void Inject(engine::SceneRegistry&) override { InitTest(); }
    void Initialize() override;
    void LevelStart(const EventArgsPtr& args);
    void LevelEnded(const EventArgsPtr& args);
    void CharacterDie(const EventArgsPtr& args);
    void DropAction(engine::Vector3 position);
    void CheckMagnet();
    void CurrencyDropObjectAdded(CurrencyDrop::CurrencyDropObject* drop);

private:
    void Drop(engine::Vector3 position, int currency, int value);
};

}  // namespace Game::Scripts::QuarryRaiders
