#pragma once
// The pet panel. The pet starts as an egg, locked until a level, then bought
// once and cracked a fixed number of times for purple gems; the last crack
// hatches it (the unlock card celebrates), and from then on it is upgraded
// level by level, each level adding damage. A figure of the egg or pet stands
// on the menu's backdrop, and a red dot tells that a crack or upgrade waits.
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"
#include "game/ui/MenuIndicator.h"

class PunchAnim;
struct PetData;
namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {
class SkeletonGraphicAnimationController;
}

namespace Game::Scripts::QuarryRaiders::UI {
class BlockRaycastPanel;
class MainMenuUnlockItemPanel;
class OnBoardingUI;
}  // namespace Game::Scripts::QuarryRaiders::UI

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;

// The egg or the pet on the menu's backdrop.
class PetShowControllerMainMenu : public engine::Component, public IInitializable {
public:
    engine::GameObject* eggGameObject = nullptr;
    engine::GameObject* petGameObject = nullptr;
    engine::Image* eggSpriteRenderer = nullptr;
    engine::Text* petProgressText = nullptr;

    void Initialize() override;
    void UpdatePetShowCheck();
};

class MainMenuPetPanel : public PanelManager {
public:
    static constexpr const char* Anim = "Anim";
    static constexpr float kCrackAnimationSeconds = 0.791f;
    static constexpr float kCrackSettleSeconds = 0.339f;
    static constexpr float kBlockerLimitSeconds = 20.0f;
    // From this saved level on the tap hint invites the next crack.
    static constexpr int kTapHintLevel = 4;

    engine::GameObject* tapTapAnim = nullptr;
    OnBoardingUI* petOnBoardingUI = nullptr;
    MmNavBar* _mmNavBar = nullptr;
    PetShowControllerMainMenu* _petShowControllerMainMenu = nullptr;
    PunchAnim* panelPunchAnim = nullptr;
    engine::GameObject* eggButtonObject = nullptr;
    engine::GameObject* petObjectForEggButton = nullptr;
    engine::Text* petLevelTextForEggButton = nullptr;
    engine::GameObject* eggStateGameObject = nullptr;
    engine::GameObject* petStateGameObject = nullptr;
    engine::Text* petNameTextEggState = nullptr;
    engine::Button* purchaseButtonEggState = nullptr;
    engine::Text* purchaseText = nullptr;
    engine::Image* petEggImage = nullptr;
    engine::Button* lockButton = nullptr;
    engine::Text* lockButtonText = nullptr;
    std::vector<PunchAnim*> crackPunchAnims;
    engine::CanvasGroup* buttonCrackCanvasGroup = nullptr;
    engine::GameObject* crackButtonObject = nullptr;
    engine::Button* crackButton = nullptr;
    PunchAnim* crackButtonPunchAnim = nullptr;
    SkeletonGraphicAnimationController* crackAnimationController = nullptr;
    engine::Text* crackButtonPurchaseText = nullptr;
    engine::Text* crackProgressText = nullptr;
    engine::Image* crackProgressImage = nullptr;
    engine::Text* petLevelText = nullptr;
    engine::Text* damageText = nullptr;
    engine::Text* damageAddText = nullptr;
    std::vector<engine::Text*> purchaseCostTexts;
    engine::Button* upgradeButton = nullptr;
    engine::Button* upgradeDisableButton = nullptr;
    engine::Animator* upgradeAnimator = nullptr;
    std::vector<PunchAnim*> upgradeButtonPunchAnims;
    const PetData* activePetData = nullptr;
    bool _crackAnimPlaying = false;
    BlockRaycastPanel* _blockRaycastPanel = nullptr;
    MainMenuUnlockItemPanel* _mainMenuUnlockItemPanel = nullptr;
    MmNavBar* _navBar = nullptr;

    void Awake() override;
    void OnEnable() override;

    void SetPet(const PetData* petData);
    void OnPurchasePetClick();
    void PurchaseEggAction(std::function<void()> action);
    void OnCrackButtonClick();
    void CrackAction();
    void OnUpgradeDragonButtonClick();
    void UpgradeAction();
    void OnUpgradeDisableButtonClick();
    void UpdateEggCrack();
    void UpdateUpgradeStateText();
    void SetCrackText(const std::string& text);
    void SetEggStateText(const PetData& petData);
    void SetPurchaseTextFree();
    void SetPetLevelText(const PetData& petData);

private:
    bool CrackRefused() const;
    engine::Routine CrackRoutine(bool last);
    void CrackEnded();
    void UpdatePetShow();
};

// The red dot: an egg waiting for a crack, or a pet whose upgrade is affordable.
class PetUpgradeIndicator : public MenuIndicator {
protected:
    bool Waiting() const override;
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
