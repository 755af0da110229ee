#pragma once
// Holds the blue and red TeamBoosterData of a level: fills them at level start
// (stat upgrades for blue, difficulty for red), changes them on booster and
// chest cards, and runs the three in-level boosters.
#include <vector>

#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "game/battle/TeamBoosterData.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class BoosterCardDataContainer;

namespace Game::Scripts::QuarryRaiders {
class BoosterTimerArea;
class TurretController;
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::Level {
class PlayerMinersManager;
class MinerAreaBase;
}  // namespace Game::Scripts::QuarryRaiders::Level

namespace Game::Scripts::QuarryRaiders::FightSystem {

// A purchase panel the manager opens for a booster asked for with none in
// stock. The panels live in the head-up display above the battle (game/ui).
class IBoosterBuyPanel {
public:
    virtual ~IBoosterBuyPanel() = default;
    virtual void OpenPanel(BoosterType boosterType) = 0;
};

class TeamBoosterManager : public engine::Component, public IInitializable, public engine::IInjectable {
public:
    static TeamBoosterManager* Instance;
    ~TeamBoosterManager() override;

    bool boosterAvailable = true;
    TeamBoosterData blueTeamBoosterData;
    TeamBoosterData redTeamBoosterData;
    std::shared_ptr<BoosterCardDataContainer> _boosterCardDataContainer;
    float _baseMultiplier = 1;
    bool boosterBuyRewardedEnabled = false;
    int boosterRewardedButtonWatchedCountLimit = 0;
    int boosterRewardedButtonWatchedCount = 0;
    bool minerExtraRewardedEnabled = false;

    // Scene parts, set by the level scene; each may be absent, and then nothing
    // of it happens (a booster without a countdown ends after its time all the same).
    engine::Ref<TurretController> turretController;
    engine::Ref<Level::PlayerMinersManager> _playerMinersManager;
    engine::Ref<Level::MinerAreaBase> _inGameMinerArea;
    IBoosterBuyPanel* _boosterBuyPanel = nullptr;
    IBoosterBuyPanel* _boosterBuyPanelWithRewarded = nullptr;
    engine::Ref<BoosterTimerArea> _boosterTimerArea;

    // Hooks into parts built elsewhere (feedback).
    // Each is optional; unset means the part is absent from the scene.
    struct Hooks {
        std::function<void(const std::string&)> infoAdd;
    } hooks;

    // The record of a side; a built-in neutral record when no manager is in the scene.
    static const TeamBoosterData& DataFor(Teams team);

    void InitTest();
    // The scene container's injection hook: the registration of InitTest, and the
    // scene's miners when they are bound.
    void Inject(engine::SceneRegistry& registry) override;
    void Initialize() override;
    void GetBaseMultiplier();
    void EnemyAddValueSet();

    void BoosterCardAdd(const EventArgsPtr& args);
    void BlueTeamBoosterAdd(BoosterCardType type);
    void BoosterUseRequest(const EventArgsPtr& args);
    void BoosterUse(BoosterType type, bool isRewarded);
    void BoosterUseAction(BoosterType type, std::function<void()> completedAction, bool isRewarded);
    void PlayerBoosterActived(const EventArgsPtr& args);
    void PlayerBoosterDeActived(const EventArgsPtr& args);
    void RemoteConfigGameConfigFelched(const EventArgsPtr& args);
    void BlueTeamChestOfferCardAdd(InGameOfferCardType type);
    // Another name for the chest card's effect; the game itself calls BlueTeamChestOfferCardAdd.
    void InGameOfferCardActive(InGameOfferCardType type) { BlueTeamChestOfferCardAdd(type); }
    void PlayerBuffActive();

    std::vector<BoosterCardType> GetBoosterCardTypes();
    std::vector<InGameOfferCardType> GetOfferCardTypes();
    bool GetBoosterActive(BoosterType type) const;

private:
    bool MinerAddAvailable() const;
    void ForceMinerAdd();
    void UpdateMinerArea();
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
