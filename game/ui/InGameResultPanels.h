#pragma once
// The two panels that close a level, one implementation: the won level's and
// the lost level's gem rewards are counted and granted once, when the panel is
// first shown; a rewarded advertisement doubles them; while that offer shows,
// the continue button fades in only after a remote-configured delay; continue
// blocks further input, plays the reward show and returns to the main menu
// 2.15 s of unscaled time later. What differs is a row of Traits.
#include <vector>

#include "engine/Component.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"
#include "game/framework/data/DailyRewardDataContainer.h"

class GeneralEconomyDataContainer;
struct InterstitialOnLevelEndCapConfig;
struct RewardedValuesConfig;
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {
class GameFlowManager;
namespace Level {
class WaveManager;
}
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::UI {

class InGameOfferPanelController;

class InGameResultPanel : public PanelManager, public IInitializable {
public:
    static constexpr float kMainMenuDelay = 2.15f;
    static constexpr float kContinueFadeTime = 0.25f;
    static constexpr float kContinueOfferScale = 0.75f;
    static constexpr float kDefaultContinueOpenDelay = 2.8f;
    static constexpr int kFirstWinGreenGems = 75;

    // What tells the won level's panel from the lost level's.
    struct Traits {
        bool won;
        const char* logTag;  // before the delay in GetContinueOpenDelay's log line
        const char* rewardedPlacement;
        const char* interstitialPlacement;
        bool RewardedValuesConfig::*rewardedSwitch;
        bool InterstitialOnLevelEndCapConfig::*interstitialSwitch;
    };

    engine::Button* continueButton = nullptr;
    engine::CanvasGroup* continueCanvasGroup = nullptr;
    engine::Button* rewardedButton = nullptr;
    engine::GameObject* blockRaycast = nullptr;  // an input blocker over the panel
    RewardData rewardData;
    engine::Text* rewardTextGem1 = nullptr;
    engine::Text* rewardTextGem2 = nullptr;
    engine::Text* killCountText = nullptr;
    engine::Text* killRewardTextGem1 = nullptr;
    engine::Text* killRewardTextGem2 = nullptr;
    engine::Text* totalTextGem1 = nullptr;
    engine::Text* totalTextGem2 = nullptr;
    engine::GameObject* rewardedObject = nullptr;
    engine::GameObject* rewardedTokenObject = nullptr;
    std::vector<engine::GameObject*> bundles;
    GameFlowManager* _gameFlowManager = nullptr;
    InGameOfferPanelController* _inGameOfferPanelController = nullptr;
    engine::Tween _continueButtonTween;
    int _totalRewardsGem1 = 0;
    int _totalRewardsGem2 = 0;

    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void OnEnable() override { SetBundles(); }
    void RewardedTicketUpdate(const EventArgsPtr& args);
    float GetContinueOpenDelay() const;
    void RewardedButtonClick();
    void ContinueButtonClicked();
    void GetRewards();
    void SetBundles();

    const Traits& traits() const { return _traits; }

protected:
    explicit InGameResultPanel(const Traits& traits) : _traits(traits) {}
    // The rows only one of the panels has (none: the panel has no such row).
    virtual engine::GameObject* LevelGem2Row() const { return nullptr; }
    virtual engine::GameObject* KillGem2Row() const = 0;
    virtual engine::GameObject* TotalGem2Row() const { return nullptr; }
    virtual const RewardData& RewardShown() const { return rewardData; }

private:
    void FirstActivation();
    void Double();
    const Traits& _traits;
    bool _activated = false;
};

class InGameWinPanel : public InGameResultPanel {
public:
    static const Traits kTraits;
    InGameWinPanel() : InGameResultPanel(kTraits) {}

    engine::GameObject* killRewardTextGem2Object = nullptr;

protected:
    engine::GameObject* KillGem2Row() const override { return killRewardTextGem2Object; }
};

class InGameLosePanel : public InGameResultPanel {
public:
    static const Traits kTraits;
    InGameLosePanel() : InGameResultPanel(kTraits) {}

    engine::GameObject* rewardTextGem2Object = nullptr;
    engine::GameObject* killRewardGem2Object = nullptr;
    engine::GameObject* gem2Object = nullptr;
    RewardData rewardData2;  // shown when purple gems were won
    Level::WaveManager* _waveManager = nullptr;

protected:
    engine::GameObject* LevelGem2Row() const override { return rewardTextGem2Object; }
    engine::GameObject* KillGem2Row() const override { return killRewardGem2Object; }
    engine::GameObject* TotalGem2Row() const override { return gem2Object; }
    const RewardData& RewardShown() const override { return _totalRewardsGem2 >= 1 ? rewardData2 : rewardData; }
};

}  // namespace Game::Scripts::QuarryRaiders::UI
