#pragma once
// After every wave that is not a chest-offer wave: three booster cards are
// dealt, one is picked (a rewarded card through a rewarded advertisement or a
// skip ticket), the deal can be redone for a rewarded advertisement, and the
// panel goes on to the next wave by itself 0.9 s after the pick. Picks made in
// the first 0.5 s of a deal are ignored. The cards picked in this level show
// as small previews with their counts.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

class BoosterCardDataContainer;
namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {
class GameFlowManager;
namespace FightSystem {
class TeamBoosterManager;
}
namespace Level {
class WaveManager;
}
}  // namespace Game::Scripts::QuarryRaiders

namespace Game::Scripts::QuarryRaiders::UI {

class InGameAdsBreakPanel;
class PreviewCardImage;
class WaveCardController;

class WaveCompletedPanel : public PanelManager, public IInitializable {
public:
    static constexpr float kArmSeconds = 0.5f;
    static constexpr float kContinueSeconds = 0.9f;
    static constexpr const char* kRewardedCardPlacement = "booster_card_rewarded_miner_extra";
    static constexpr const char* kRerollPlacement = "booster_card_reroll";

    std::vector<engine::Button*> cardButtons;
    std::vector<WaveCardController*> waveCardControllers;
    engine::Button* nextWaveButton = nullptr;  // stays hidden: the panel goes on by itself
    engine::Animator* selectCardAnimator = nullptr;
    std::vector<engine::Button*> reRollRewardedButton;
    std::vector<engine::CanvasGroup*> reRollButtonCanvasGroup;
    std::vector<FightSystem::BoosterCardType> selectedCardTypes;
    std::vector<PreviewCardImage*> previewCardImage;
    engine::GameObject* previewCardParent = nullptr;
    engine::GameObject* rerollRewardedVisual = nullptr;
    engine::GameObject* rerollRewardedTicketVisual = nullptr;
    bool cardSelectionActive = false;
    engine::TimerHandle cardWaitTimerDisposable;
    bool tapToContinueActive = false;
    std::vector<FightSystem::BoosterCardType> cardTypes;
    FightSystem::TeamBoosterManager* teamBoosterManager = nullptr;
    Level::WaveManager* waveManager = nullptr;
    InGameAdsBreakPanel* inGameAdsBreakPanel = nullptr;
    GameFlowManager* _gameFlowManager = nullptr;
    std::shared_ptr<BoosterCardDataContainer> boosterCardDataContainer;
    bool _reRollButtonActive = true;

    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;

    void ReRollButtonClick();
    void CardSelectionButtonClicked(int index);
    void CardSelectAction(int index);
    void NextWaveButtonClicked();
    // A new deal after a re-deal advertisement.
    void RefreshAction();
    void SetCards();
    void RewardedTicketUpdate(const EventArgsPtr& args);

    // The animator's triggers, fired directly.
    void OpenTest();
    void Test1();
    void Test2();
    void Test3();

private:
    // A fresh deal: picks ignored for 0.5 s, new cards, the deal animation.
    void Deal();
    void Trigger(const char* name);
};

}  // namespace Game::Scripts::QuarryRaiders::UI
