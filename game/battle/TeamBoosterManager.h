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

namespace Game::Scripts::QuarryRaiders::FightSystem {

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

    // Hooks into parts built elsewhere (turret, miners, panels, feedback, analytics).
    // Each is optional; unset means the part is absent from the scene.
    struct Hooks {
        std::function<void()> activeTurret, deActiveTurret;
        std::function<bool()> minerAddAvailable;
        std::function<void(int)> forceMinerAdd;
        std::function<void()> minerBoosterStart, minerBoosterEnd, updateMinerArea;
        std::function<void(BoosterType)> openBoosterBuyPanel, openBoosterBuyPanelWithRewarded;
        std::function<void(BoosterType, float, std::function<void()>)> boosterTimerStart;
        std::function<void(const std::string&)> infoAdd;
        std::function<void(BoosterType)> analyticsBoosterUsed;
    } hooks;

    // The record of a side; a built-in neutral record when no manager is in the scene.
    static const TeamBoosterData& DataFor(Teams team);

    void InitTest();
    // The scene container's injection hook: the same registration as InitTest.
    void Inject(engine::SceneRegistry&) override { InitTest(); }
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
    bool MinerAddAvailable() const { return hooks.minerAddAvailable && hooks.minerAddAvailable(); }
};

}  // namespace Game::Scripts::QuarryRaiders::FightSystem
