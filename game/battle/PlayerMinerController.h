#pragma once
// One miner on the field. It swings its pick while a wave is coming and earns
// gold at every "MINE" event of its mining clip: the pace of income is the pace
// of the clip's events, there is no timer. It idles between waves.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/anim/SkeletonAnimation.h"
#include "game/battle/SkeletonTrack.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
namespace engine {
class ParticleBurst;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::Level {

class PlayerMinerController : public engine::Component, public IInitializable {
public:
    static constexpr const char* kIdle = "Miners_IDLE";
    static constexpr const char* kMine = "Miners_MINE";
    static constexpr const char* kMineBoosted = "Miners_MINE_BOOSTED";
    static constexpr const char* kBoosterActivated = "Miners_BOOSTERACTIVETED";
    static constexpr const char* kMineEvent = "MINE";
    // The booster's start clip runs this long before the boosted swing begins.
    static constexpr float kBoosterStartSeconds = 1.35f;

    int minerID = 0;           // the slot this miner fills (AddMinerButton::minerIndex)
    int activeMinerIndex = 0;  // position among the working miners
    engine::SkeletonAnimation* skeletonAnimation = nullptr;
    engine::ParticleBurst* particle = nullptr;         // played at each swing
    engine::ParticleBurst* boosterParticle = nullptr;  // while the miner speed booster runs
    engine::ParticleBurst* buffVfx = nullptr;          // optional: while the blue miner buff is on
    PunchAnim* punchAnim = nullptr;
    engine::Text* minerSpeedText = nullptr;
    // The level's game flow (GameFlowManager::flow), read for whether a wave is
    // coming; set by the level scene. Unset reads as no wave.
    std::function<FightSystem::GameFlow()> _gameFlowManager;
    float _mineSpeed = 0;  // gold per swing before the gold multiplier
    engine::TimerHandle _boosterActiveDisposable;

    void Initialize() override;
    void SetActiveMinerIndex(int index);
    void MineStart();
    void MineEnd();
    void MineAction();
    // Gold per swing: _mineSpeed x the blue gold multiplier, cut toward zero.
    int GetMineSpeed() const;
    void MinerBoosterStart();
    void MinerBoosterEnd();
    // "<sprite name="Gold">" + gold per swing + "/" + the localized "Second".
    void UpdateText();
    void UpdateMinerSpeedText() { UpdateText(); }
    void SetTexts(const EventArgsPtr&) { UpdateText(); }
    virtual void PlayAnimation(const std::string& name, bool loop, std::function<void()> callback = {});

    void OnDestroy() override;

private:
    void OnAnimationEvent(const engine::AnimationEvent& e);
    bool WaveComing() const;
    void LoopMining();

    SkeletonTrack _track;  // _currentTrackEntry and _lastCallback
    SkeletonEventHandler _animationEvents;
};

}  // namespace Game::Scripts::QuarryRaiders::Level
