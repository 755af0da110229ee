#pragma once
// The one overlay that shows rewards as they are granted (daily reward, shop
// gift, map unlock, the result panels, the tutorials): gems and tickets burst
// towards their counters, which redraw when the bursts arrive; other items
// (boosters) fly out as icons with their amounts. It only shows: whoever calls
// it has credited the reward already. One show runs at a time; a request made
// during a show is dropped.
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/framework/data/DailyRewardDataContainer.h"

namespace engine {
class CanvasGroup;
class ParticleBurst;
class Transform;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::Daily {
class RewardItemUI;
}

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class RewardShowPanel : public engine::Component {
public:
    static constexpr float kCounterRefreshDelay = 1.25f;
    static constexpr float kFadeTime = 0.25f;
    static constexpr float kWaitForCoins = 1.0f;
    static constexpr float kWaitWithoutCoins = 0.15f;
    static constexpr float kFlyTime = 0.5f;
    static constexpr float kRevealGap = 0.15f;
    static constexpr float kHoldTime = 0.75f;

    // The overlay made first; a later copy removes itself.
    static RewardShowPanel* Instance;

    engine::ParticleBurst* confettiParticle = nullptr;
    engine::ParticleBurst* gem1Particle = nullptr;
    engine::ParticleBurst* gem2Particle = nullptr;
    engine::ParticleBurst* skipItParticle = nullptr;
    std::vector<Daily::RewardItemUI*> rewardItemUI;
    engine::CanvasGroup* otherRewardCanvasGroup = nullptr;
    engine::CanvasGroup* mainCanvasGroup = nullptr;
    RewardData testRewardData;
    RewardData twoGemReward;
    engine::Transform* startPoint = nullptr;
    std::vector<engine::Transform*> targetPoints;
    engine::TimerHandle _currencyUpdate;
    bool animationActive = false;
    engine::Sequence _revealSeq;

    void Setup();
    void RewardAnimStart(const RewardData& data);
    void StartOtherRewardShow(bool waitCoins, const std::vector<RewardItem>& items);
    // Plays the gem sound; the counters redraw once the bursts have arrived.
    void CurrencyUpdate();
    void CoinRewardAnim() { RewardAnimStart(twoGemReward); }
    void TestReward() { RewardAnimStart(testRewardData); }

    void Awake() override { Setup(); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Reveal(int index);
    void EndShow();
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
