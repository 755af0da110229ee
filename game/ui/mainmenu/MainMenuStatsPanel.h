/*
 * Declares the widgets of the stats panel and the links between them. MainMenuStatsPanel holds the
 * groups, each group holds three lines and a big button, and back pointers lead from button to
 * group and from group to panel. Statuses travel down through SetData, while taps travel up to the
 * group's two purchase methods. The pointers start as null and are filled from outside by the code
 * that builds the panel.
 */
#pragma once
// The stats panel: permanent team-wide stat bonuses for green gems, sold in
// groups bought one after the other. A group has three lines of small buttons
// (each bought left to right) and a big button that opens once every line is
// complete; buying it adds several stats at once and makes the next group
// current. Six totals stand at the top.
#include <string>
#include <vector>

#include "base/EnumNames.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

class PunchAnim;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

class MmNavBar;
class MainMenuStatsPanel;

namespace StatsPanel {

// The values run from 0 without gaps in the order in which EnumNames lists the names, so a new
// status has to take the same position in both.
enum class StatsStatus : std::int32_t { Owned = 0, PurchaseWaiting = 1, Disable = 2 };

constexpr auto EnumNames(StatsStatus) { return base::SequentialNames<StatsStatus>("Owned", "PurchaseWaiting", "Disable"); }

class StatsUpgradeGroup;

class StatsButton : public engine::Component {
public:
    FightSystem::StatsType type{};
    // The status painted last, kept to detect a change. The preference counters decide what it
    // becomes.
    StatsStatus status = StatsStatus::Owned;
    // Written by FirstSet; indexLine selects the counter that a purchase raises.
    int indexLine = 0;
    int indexArray = 0;
    int addValue = 2;
    // Price in currency 1.
    int purchaseValue = 50;
    std::vector<engine::Image*> statsImages;
    engine::Image* disableImage = nullptr;
    PunchAnim* punchAnim = nullptr;
    engine::GameObject* ownedParent = nullptr;
    engine::Text* ownedText = nullptr;
    engine::GameObject* purchaseParent = nullptr;
    engine::Text* purchaseText = nullptr;
    engine::Button* purchaseButton = nullptr;
    engine::GameObject* disableParent = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::Sprite buttonDeActiveSprite;
    engine::Sprite buttonActiveSprite;
    engine::Color purchaseTextActiveColor;
    engine::Color purchaseTextDeActiveColor;
    // Null until the group has been current for the first time; taps before that are ignored.
    StatsUpgradeGroup* _upgradeGroup = nullptr;

    void Awake() override;
    void PurchaseButtonOnClick();
    void FirstSet(int line, int array, StatsUpgradeGroup* group);
    void SetData(StatsStatus s);
};

class StatsButtonBig : public engine::Component {
public:
    // Pairs with addValue by index. A purchase stops at the shorter of the two lists.
    std::vector<FightSystem::StatsType> type;
    std::vector<int> addValue;
    int purchaseValue = 50;
    StatsStatus status = StatsStatus::Owned;
    int indexLine = 0;
    int indexArray = 0;
    PunchAnim* punchAnim = nullptr;
    engine::GameObject* ownedParent = nullptr;
    engine::GameObject* purchaseParent = nullptr;
    std::vector<engine::Text*> addValueTexts;
    engine::Text* purchaseText = nullptr;
    engine::Button* purchaseButton = nullptr;
    engine::GameObject* disableParent = nullptr;
    StatsUpgradeGroup* _upgradeGroup = nullptr;

    void Awake() override;
    void PurchaseButtonOnClick();
    void FirstSet(StatsUpgradeGroup* group);
    void SetData(StatsStatus s);
};

class StatsUpgradeGroup : public engine::Component {
public:
    // Compared with the number of finished groups: lower is owned, equal is on sale, higher is
    // disabled. Groups therefore have to be numbered from 0 without gaps, or the sale would stop
    // at the missing index.
    int groupIndex = 0;
    // The order in each line vector is the order of purchase.
    std::vector<StatsButton*> line0Buttons;
    std::vector<StatsButton*> line1Buttons;
    std::vector<StatsButton*> line2Buttons;
    StatsButtonBig* statsButtonBig = nullptr;
    MainMenuStatsPanel* _mainMenuStatsPanel = nullptr;
    // Needed to open the shop when the balance falls short.
    MmNavBar* _mmNavBar = nullptr;

    void Refresh();
    void FirstSet();
    void SetStatsButton();
    void CheckBigStatsButtonOpen();
    void AllChangeStatus(StatsStatus s);
    void PurchaseStatsButton(int line, int array, StatsButton* button);
    void PurchaseStatsButtonBig(StatsButtonBig* button);

private:
    const std::vector<StatsButton*>& Line(int line) const;
};

// A shortcut to the stats panel; it has no behaviour of its own.
class StatsShort : public engine::Component, public IInitializable {
public:
    engine::GameObject* lockStatsShort = nullptr;
    engine::Text* unLockLevelText = nullptr;
    void Initialize() override {}
};

}  // namespace StatsPanel

class MainMenuStatsPanel : public PanelManager, public IInitializable {
public:
    engine::Button* closeButton = nullptr;
    engine::Button* tutorialStatsButton = nullptr;
    std::vector<StatsPanel::StatsUpgradeGroup*> statsUpgradeGroups;
    engine::Text* minerSpeedText = nullptr;
    engine::Text* defenceText = nullptr;
    engine::Text* damageText = nullptr;
    engine::Text* healthText = nullptr;
    engine::Text* luckyText = nullptr;
    engine::Text* cardsText = nullptr;
    // Order matters, because the position of an entry sets its punch delay.
    std::vector<PunchAnim*> startPunchAnims;
    MmNavBar* _mmNavBar = nullptr;

    void Initialize() override;
    void Appear(const EventArgsPtr& eventArgs = nullptr) override;
    void CloseButtonClicked();
    void AllRefreshed();
    // addDelayAnim is added to the delay of each punch: AllRefreshed passes 0.2, a small purchase
    // 0.
    void UpdateText(float addDelayAnim);
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
