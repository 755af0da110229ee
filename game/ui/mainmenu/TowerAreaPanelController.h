#pragma once
// The heroes panel's towers tab: the tower's tier, hit points and picture, and
// the upgrade that adds one hit point; a tier's last upgrade (the evolve
// button) moves the tower to the next tier. The very first upgrade is free.
#include <vector>

#include "engine/Component.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
class TowerDataContainer;
struct TowerData;
namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;

class TowerAreaPanelController : public engine::Component, public IInitializable {
public:
    static constexpr const char* Anim = "Anim";

    engine::Text* towerLevelText = nullptr;
    engine::Text* towerHealthText = nullptr;
    engine::Image* towerImage = nullptr;
    PunchAnim* punchAnim = nullptr;
    PunchAnim* panelPunchAnim = nullptr;
    PunchAnim* evolvePunchAnim = nullptr;
    engine::Animator* upgradeAnim = nullptr;
    engine::Button* upgradeButton = nullptr;
    engine::Button* evolveUpgradeButton = nullptr;
    engine::Button* upgradeButtonDisable = nullptr;
    std::vector<engine::Text*> upgradeButtonTexts;
    engine::GameObject* maxLevelObject = nullptr;
    std::vector<engine::Image*> evolveProgressImages;
    const TowerData* _activeTowerData = nullptr;
    MmNavBar* _navBar = nullptr;
    int targetCurrency = 2;

    void Initialize() override;
    void OnEnable() override;
    void OnUpgradeButtonClick();
    void OnDisableButtonClick();
    void Refresh();
    void UpdateLevelWordAsync();
    void UpdateCostText(engine::Text* text);

private:
    const TowerDataContainer* Towers() const;
    // Nothing bought yet: the first upgrade costs nothing.
    bool Free() const;
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
