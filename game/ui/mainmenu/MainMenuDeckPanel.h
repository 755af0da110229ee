#pragma once
// The heroes panel: one character at a time (the miner or a blue fighter)
// with its level, stats, prices and evolution progress, and the purchase of
// its next upgrade (green gems) or evolution (purple gems). Its towers tab is
// the tower area. Character buttons select; a red dot elsewhere tells the
// player that some hero upgrade is affordable.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"
#include "game/ui/MenuIndicator.h"

class PunchAnim;
struct CharacterCardData;
struct CharacterUpgradeData;
class CharacterInformationDataContainer;
class CharacterUpgradeDataContainer;
namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;
class TabPanelController;
class TowerAreaPanelController;
class DeckPanelCharacterButton;

// Unlocked at unlock level 0, or once "Level" reached it and the unlock card was shown.
bool CharacterUnlocked(const CharacterCardData& card);
// The first upgrade row of `type`, or none.
const CharacterUpgradeData* FindUpgradeRow(const CharacterUpgradeDataContainer* container, FightSystem::CharacterType type);

class MainMenuDeckPanel : public PanelManager, public IInitializable {
public:
    static constexpr const char* Anim = "Anim";

    engine::Button* closeButton = nullptr;
    engine::Button* upgradeDisableButton = nullptr;
    TabPanelController* tabPanelController = nullptr;
    TowerAreaPanelController* towerAreaPanelController = nullptr;
    engine::GameObject* minerStatsParent = nullptr;
    engine::GameObject* otherStatsParent = nullptr;
    engine::GameObject* minerCharacter = nullptr;
    engine::GameObject* otherCharacter = nullptr;
    engine::Text* minerLevelText = nullptr;
    engine::Text* minerHealthText = nullptr;
    engine::Text* minerBonusHealthText = nullptr;
    engine::Text* minerSpeedText = nullptr;
    engine::Text* minerBonusSpeedText = nullptr;
    DeckPanelCharacterButton* fighterButton = nullptr;
    std::vector<DeckPanelCharacterButton*> fighterButtons;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;
    engine::Text* headerLevelText = nullptr;
    engine::Text* headerCharacterNameText = nullptr;
    engine::Text* characterDescriptionText = nullptr;
    engine::Text* characterHealthText = nullptr;
    engine::Text* characterBonusHealthText = nullptr;
    engine::Text* characterDamageText = nullptr;
    engine::Text* characterBonusDamageText = nullptr;
    engine::Text* characterDefenceText = nullptr;
    engine::Text* characterBonusDefenceText = nullptr;
    engine::Text* characterLuckText = nullptr;
    engine::Text* characterBonusLuckText = nullptr;
    engine::Text* purchaseText = nullptr;
    engine::Text* purchaseText2 = nullptr;
    engine::Text* purchaseEvolveText = nullptr;
    engine::GameObject* evolveProgressParent = nullptr;
    engine::GameObject* evolveProgressParent2 = nullptr;
    engine::Image* evolveProgressImage = nullptr;
    engine::Image* evolveProgressImage2 = nullptr;
    engine::GameObject* purchaseButtonObject = nullptr;
    engine::GameObject* purchaseEvolveButtonObject = nullptr;
    engine::GameObject* disablePurchaseButtonObject = nullptr;
    engine::GameObject* lockPurchaseButtonObject = nullptr;
    engine::Text* unlockText = nullptr;
    engine::Button* purchaseButton = nullptr;
    engine::Button* purchaseEvolveButton = nullptr;
    std::vector<PunchAnim*> punchAnimationsPreviewArea;
    std::vector<PunchAnim*> punchAnimationsPreviewAreaMiners;
    PunchAnim* upgradePunchAnim = nullptr;
    PunchAnim* panelPunch = nullptr;
    engine::Animator* upgradeAnimator = nullptr;
    std::shared_ptr<CharacterInformationDataContainer> _characterInformationDataContainer;
    std::shared_ptr<CharacterUpgradeDataContainer> _characterUpgradeDataContainer;
    const CharacterUpgradeData* targetCharacterUpgradeData = nullptr;
    MmNavBar* _navBar = nullptr;

    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void CharacterSelect(FightSystem::CharacterType type);
    // With no row selected (a selection that failed) it logs and buys nothing.
    void PurchaseButtonClicked();
    void CloseButtonClicked();
    void SetCharacterData(const CharacterCardData* card, int level, const std::string& description);
    void SetUnlockText(int unlockLevel);
};

class DeckPanelCharacterButton : public engine::Component {
public:
    FightSystem::CharacterType characterType{};
    engine::GameObject* selectedObject = nullptr;
    PunchAnim* selectedObjectPunchAnim = nullptr;
    engine::Text* levelText = nullptr;
    engine::GameObject* unlockedRoot = nullptr;
    engine::GameObject* lockedRoot = nullptr;
    engine::SkeletonGraphic* skeletonGraphic = nullptr;
    engine::Button* button = nullptr;
    PunchAnim* punchAnim = nullptr;
    engine::Image* flagImage = nullptr;
    MainMenuDeckPanel* _mainMenuDeckPanel = nullptr;
    const CharacterCardData* _cardData = nullptr;
    const CharacterUpgradeData* _upgradeData = nullptr;

    void Awake() override;
    void OnEnable() override;
    void LoadData();
    void Refresh();
    void SetCharacterType(FightSystem::CharacterType type);
    void OnButtonClicked();
};

// The red dot: shown while some hero upgrade is affordable.
class HeroUpgradeIndicator : public MenuIndicator {
protected:
    bool Waiting() const override;
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
