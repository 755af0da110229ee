/*
 * Builds the object trees of the main menu's heroes, stats, pet and daily panels in code and fills
 * in the pointers their components use. BuildMenuPanels creates the panels under one root from the
 * authored content and returns pointers to them in a MenuPanels. ConnectMenuPanels runs
 * afterwards, since it links those panels to a nav bar and a blocker that are created separately.
 * The builders set structure, prices and fixed sprites, while texts and statuses that depend on
 * progress are left to the panels.
 */
#include "game/ui/mainmenu/MenuPanelPrefabs.h"

#include <string>

#include "base/EnumNames.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/battle/SkeletonAnimationController.h"
#include "game/framework/PunchAnim.h"
#include "game/ui/BlockRaycastPanel.h"
#include "game/ui/RewardItemUI.h"
#include "game/ui/UiPrefabs.h"
#include "game/ui/mainmenu/MainMenuDailyPanel.h"
#include "game/ui/mainmenu/MainMenuDeckPanel.h"
#include "game/ui/mainmenu/MainMenuPetPanel.h"
#include "game/ui/mainmenu/MainMenuStatsPanel.h"
#include "game/ui/mainmenu/MainMenuUnlockItemPanel.h"
#include "game/ui/mainmenu/MenuPanelContent.h"
#include "game/ui/mainmenu/MmNavBar.h"
#include "game/ui/mainmenu/TabPanelController.h"
#include "game/ui/mainmenu/TowerAreaPanelController.h"
#include "game/ui/tutorial/TutorialPrefabs.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

namespace {

using engine::GameObject;
using engine::Transform;
using namespace prefab;

// Shown by default; the panels choose which of their parts show.
GameObject* Part(const std::string& name, Transform* parent) { return Make(name, parent); }

engine::Image* MakeImage(const std::string& name, Transform* parent) {
    return Make(name, parent)->AddComponent<engine::Image>();
}

// Each use asks for a component of its own, and the returned pointer says which effect it belongs
// to. An object can be punched for more than one reason, as the fighters content is for its tab
// and for upgrades.
PunchAnim* Punch(GameObject* object) { return object->AddComponent<PunchAnim>(); }

// A purchase area object holding its button.
engine::Button* ButtonIn(GameObject* area, const std::string& name) { return MakeButton(name, &area->transform()); }

// The tab's button and its three state objects go under the strip, while content is an existing
// object elsewhere that the tab refers to. The result is returned by value, so the caller can
// still change it before storing it.
TabData MakeTab(TabPanels value, Transform* strip, GameObject* content, const std::string& title) {
    TabData tab;
    tab.tabPanel = value;
    auto* own = &Make(std::string(base::EnumName(value)) + "Tab", strip)->transform();
    tab.tabButton = MakeButton("TabButton", own);
    tab.activeTabObject = Part("Active", own);
    tab.deActiveTabObject = Part("Inactive", own);
    tab.lockTabObject = Part("Locked", own);
    // Two separate effects: one moves the button on the strip, the other the content that the tab
    // opens.
    tab.tabPunchAnim = Punch(tab.tabButton->gameObject());
    tab.panelPunchAnim = Punch(content);
    tab.panelObject = content;
    tab.title = title;
    tab.titleText = MakeText("Title", own);
    tab.titleText->SetText(title);
    return tab;
}

// Adds the controller to an object that the caller made, here the content of the towers tab, so
// the area is shown and hidden together with that tab.
TowerAreaPanelController* BuildTowerArea(GameObject* object) {
    auto* tower = object->AddComponent<TowerAreaPanelController>();
    auto* t = &object->transform();
    tower->towerLevelText = MakeText("TowerLevelText", t);
    tower->towerHealthText = MakeText("TowerHealthText", t);
    tower->towerImage = MakeImage("TowerImage", t);
    tower->punchAnim = Punch(tower->towerImage->gameObject());
    tower->panelPunchAnim = Punch(object);
    tower->upgradeAnim = object->AddComponent<engine::Animator>();
    tower->upgradeButton = MakeButton("UpgradeButton", t);
    tower->evolveUpgradeButton = MakeButton("EvolveUpgradeButton", t);
    tower->evolvePunchAnim = Punch(tower->evolveUpgradeButton->gameObject());
    tower->upgradeButtonDisable = MakeButton("UpgradeButtonDisable", t);
    // One price text per button, stored in the order upgrade, evolve, disabled. Code that indexes
    // upgradeButtonTexts depends on this order.
    for (auto* button : {tower->upgradeButton, tower->evolveUpgradeButton, tower->upgradeButtonDisable})
        tower->upgradeButtonTexts.push_back(MakeText("PriceText", &button->transform()));
    tower->maxLevelObject = Part("MaxLevel", t);
    for (int i = 0; i < 2; ++i) tower->evolveProgressImages.push_back(MakeImage("EvolveProgress" + std::to_string(i), t));
    return tower;
}

// Needs at least one hero button and a default index within the list, because the default is
// looked up without a check near the end. MenuPanelContent::FromJson refuses content that breaks
// either rule.
void BuildHeroes(Transform* root, const MenuPanelContent& content, MenuPanels& out) {
    auto* panel = MakePanel<MainMenuDeckPanel>("MainMenuDeckPanel", root);
    auto* t = &panel->transform();
    panel->panelPunch = Punch(panel->gameObject());
    panel->closeButton = MakeButton("CloseButton", t);

    auto* fighters = Make("FightersContent", t);
    auto* towers = Make("TowersContent", t);
    towers->SetActive(false);  // the strip shows one tab's content at a time
    auto* strip = Make("Tabs", t);
    panel->tabPanelController = strip->AddComponent<TabPanelController>();
    // Fighters goes in first and Towers second, which fixes their positions in tabDataArray. The
    // fighters content is left active to match.
    panel->tabPanelController->tabDataArray.push_back(MakeTab(TabPanels::Fighters, &strip->transform(), fighters, "Fighters"));
    auto towersTab = MakeTab(TabPanels::Towers, &strip->transform(), towers, "Towers");
    // The lock settings go onto the local tab before push_back, because the array stores a copy
    // and later changes to towersTab would not reach it.
    towersTab.lockTab = content.towersTabLocked;
    towersTab.onBoardingType = content.towersTabOnBoarding;
    towersTab.forceOpenKey = content.towersTabForceOpenKey;
    panel->tabPanelController->tabDataArray.push_back(towersTab);
    panel->towerAreaPanelController = BuildTowerArea(towers);
    // The same controller that the heroes panel holds, published separately so that
    // ConnectMenuPanels can give it the nav bar.
    out.tower = panel->towerAreaPanelController;

    auto* f = &fighters->transform();
    // The miner and the other characters have separate stat blocks and figures. Child names such
    // as HealthText repeat in both, so a search by name has to start from the right parent.
    panel->minerStatsParent = Part("MinerStats", f);
    auto* m = &panel->minerStatsParent->transform();
    panel->minerLevelText = MakeText("LevelText", m);
    panel->minerHealthText = MakeText("HealthText", m);
    panel->minerBonusHealthText = MakeText("BonusHealthText", m);
    panel->minerSpeedText = MakeText("SpeedText", m);
    panel->minerBonusSpeedText = MakeText("BonusSpeedText", m);
    panel->minerCharacter = Part("MinerFigure", f);
    panel->otherStatsParent = Part("FighterStats", f);
    auto* o = &panel->otherStatsParent->transform();
    panel->characterHealthText = MakeText("HealthText", o);
    panel->characterBonusHealthText = MakeText("BonusHealthText", o);
    panel->characterDamageText = MakeText("DamageText", o);
    panel->characterBonusDamageText = MakeText("BonusDamageText", o);
    panel->characterDefenceText = MakeText("DefenceText", o);
    panel->characterBonusDefenceText = MakeText("BonusDefenceText", o);
    panel->characterLuckText = MakeText("LuckText", o);
    panel->characterBonusLuckText = MakeText("BonusLuckText", o);
    panel->otherCharacter = Part("FighterFigure", f);
    // Starts without a particular skeleton; the builder does not choose which character it shows.
    panel->skeletonGraphic = panel->otherCharacter->AddComponent<engine::SkeletonGraphic>();
    panel->headerLevelText = MakeText("HeaderLevelText", f);
    panel->headerCharacterNameText = MakeText("HeaderNameText", f);
    panel->characterDescriptionText = MakeText("DescriptionText", f);
    // There are two progress displays, each with a fill image under its own parent, so that either
    // can be shown without the other.
    panel->evolveProgressParent = Part("EvolveProgress", f);
    panel->evolveProgressImage = MakeImage("Fill", &panel->evolveProgressParent->transform());
    panel->evolveProgressParent2 = Part("EvolveProgress2", f);
    panel->evolveProgressImage2 = MakeImage("Fill", &panel->evolveProgressParent2->transform());
    panel->upgradeAnimator = fighters->AddComponent<engine::Animator>();
    panel->upgradePunchAnim = Punch(fighters);

    // Holds four alternatives for the same spot: purchase, evolve, disabled and locked. Each has
    // its own object, so one can be swapped for another by showing and hiding.
    auto* area = &Make("PurchaseArea", f)->transform();
    panel->purchaseButtonObject = Part("Purchase", area);
    panel->purchaseButton = ButtonIn(panel->purchaseButtonObject, "PurchaseButton");
    panel->purchaseText = MakeText("PriceText", &panel->purchaseButton->transform());
    // Attached to the purchase object and not to the button, unlike the first price text, so it is
    // not a child of the button.
    panel->purchaseText2 = MakeText("PriceText2", &panel->purchaseButtonObject->transform());
    panel->purchaseEvolveButtonObject = Part("Evolve", area);
    panel->purchaseEvolveButton = ButtonIn(panel->purchaseEvolveButtonObject, "EvolveButton");
    panel->purchaseEvolveText = MakeText("PriceText", &panel->purchaseEvolveButton->transform());
    panel->disablePurchaseButtonObject = Part("Disabled", area);
    panel->upgradeDisableButton = ButtonIn(panel->disablePurchaseButtonObject, "UpgradeDisableButton");
    panel->lockPurchaseButtonObject = Part("Locked", area);
    panel->unlockText = MakeText("UnlockText", &panel->lockPurchaseButtonObject->transform());

    auto* row = Make("CharacterButtons", f);
    // One marker and one punch component are shared by the whole row. Each button gets the same
    // pointers, so there is a single marker for the selection and not one per button.
    auto* selected = Part("Selected", &row->transform());
    auto* selectedPunch = Punch(selected);
    for (std::size_t i = 0; i < content.heroButtons.size(); ++i) {
        const auto type = content.heroButtons[i];
        auto* object = Make(std::string(base::EnumName(type)) + "Button", &row->transform());
        // Buttons stand 160 apart from left to right: index 0 at x = 0, index 3 at x = 480.
        object->transform().localPosition(engine::Vector3(static_cast<float>(i) * 160.0f, 0.0f, 0.0f));
        auto* own = &object->transform();
        auto* button = object->AddComponent<DeckPanelCharacterButton>();
        button->characterType = type;
        // The clickable component sits on the same object as the DeckPanelCharacterButton, so the
        // whole entry is the tap area.
        button->button = object->AddComponent<engine::Button>();
        button->selectedObject = selected;
        button->selectedObjectPunchAnim = selectedPunch;
        button->levelText = MakeText("LevelText", own);
        button->unlockedRoot = Part("Unlocked", own);
        button->lockedRoot = Part("Locked", own);
        button->skeletonGraphic = Make("Figure", own)->AddComponent<engine::SkeletonGraphic>();
        button->punchAnim = Punch(object);
        button->flagImage = MakeImage("Flag", own);
        // Lets the entry report back to the panel that owns the row.
        button->_mainMenuDeckPanel = panel;
        panel->fighterButtons.push_back(button);
        // Filled together with fighterButtons, so both lists have the same order and length.
        panel->punchAnimationsPreviewArea.push_back(button->punchAnim);
    }
    // Runs after the loop because it picks from the buttons just made. The index is the position
    // in heroButtons, not a character type.
    panel->fighterButton = panel->fighterButtons[static_cast<std::size_t>(content.heroDefaultButton)];
    panel->punchAnimationsPreviewAreaMiners.push_back(Punch(panel->minerCharacter));
    out.heroes = panel;
}

// Copies type, bonus and price from the content and makes one object for each of the three
// statuses. The stat icons and the texts are left empty, since SetData writes them when the group
// is first refreshed.
StatsPanel::StatsButton* BuildStatsButton(Transform* parent, const std::string& name, const StatsButtonContent& c) {
    auto* object = Make(name, parent);
    auto* own = &object->transform();
    auto* button = object->AddComponent<StatsPanel::StatsButton>();
    button->type = c.type;
    button->addValue = c.addValue;
    button->purchaseValue = c.purchaseValue;
    // The normal icon hangs on the button itself and the disabled icon under the Disabled part,
    // because SetData gives them different sprites of the same stat.
    button->statsImages.push_back(MakeImage("Icon", own));
    button->punchAnim = Punch(object);
    button->ownedParent = Part("Owned", own);
    button->ownedText = MakeText("AddText", &button->ownedParent->transform());
    button->purchaseParent = Part("Purchase", own);
    // Placed under the purchase part, so hiding that part for an owned or disabled status also
    // takes the button out of reach.
    button->purchaseButton = MakeButton("PurchaseButton", &button->purchaseParent->transform());
    // Takes the image that belongs to the button object, so the active and dim sprites replace the
    // button's own face.
    button->buttonImage = button->purchaseButton->gameObject()->GetComponent<engine::Image>();
    button->buttonActiveSprite = engine::Sprite("stats_button_on");
    button->buttonDeActiveSprite = engine::Sprite("stats_button_off");
    button->purchaseTextActiveColor = engine::Color::white();
    button->purchaseTextDeActiveColor = engine::Color{0.6f, 0.6f, 0.6f, 1.0f};
    button->purchaseText = MakeText("PriceText", &button->purchaseButton->transform());
    button->disableParent = Part("Disabled", own);
    button->disableImage = MakeImage("Icon", &button->disableParent->transform());
    return button;
}

// Builds the totals first and then one group per content entry. The nav bar pointers of the panel
// and its groups stay null until ConnectMenuPanels sets them.
void BuildStats(Transform* root, const MenuPanelContent& content, MenuPanels& out) {
    auto* panel = MakePanel<MainMenuStatsPanel>("MainMenuStatsPanel", root);
    auto* t = &panel->transform();
    panel->closeButton = MakeButton("CloseButton", t);
    auto* totals = &Make("Totals", t)->transform();
    panel->minerSpeedText = MakeText("MinerSpeedText", totals);
    panel->defenceText = MakeText("DefenceText", totals);
    panel->damageText = MakeText("DamageText", totals);
    panel->healthText = MakeText("HealthText", totals);
    panel->luckyText = MakeText("LuckyText", totals);
    panel->cardsText = MakeText("CardsText", totals);
    // The order of this list is the order in which the totals punch, since UpdateText derives each
    // delay from the index.
    for (auto* text : {panel->minerSpeedText, panel->defenceText, panel->damageText, panel->healthText, panel->luckyText,
                       panel->cardsText})
        panel->startPunchAnims.push_back(Punch(text->gameObject()));
    for (std::size_t g = 0; g < content.statsGroups.size(); ++g) {
        const auto& groupContent = content.statsGroups[g];
        auto* object = Make("Group" + std::to_string(g), t);
        auto* group = object->AddComponent<StatsPanel::StatsUpgradeGroup>();
        // The position in the content becomes the group's place in the sale: the entry at index 1
        // opens once one group is finished. Reordering entries therefore changes what a stored
        // count refers to.
        group->groupIndex = static_cast<int>(g);
        group->_mainMenuStatsPanel = panel;
        // Lets the loop fill the group's three separate vectors by line number, in the order that
        // StatsUpgradeGroup::Line uses.
        std::vector<StatsPanel::StatsButton*>* lines[3] = {&group->line0Buttons, &group->line1Buttons, &group->line2Buttons};
        for (int l = 0; l < 3; ++l) {
            auto* line = &Make("Line" + std::to_string(l), &object->transform())->transform();
            for (std::size_t i = 0; i < groupContent.lines[l].size(); ++i)
                lines[l]->push_back(BuildStatsButton(line, "StatsButton" + std::to_string(i), groupContent.lines[l][i]));
        }
        auto* bigObject = Make("BigButton", &object->transform());
        auto* big = bigObject->AddComponent<StatsPanel::StatsButtonBig>();
        auto* own = &bigObject->transform();
        // type and addValue are copied as a pair. Content from FromJson has them at equal length,
        // which gives every type its value.
        big->type = groupContent.big.type;
        big->addValue = groupContent.big.addValue;
        big->purchaseValue = groupContent.big.purchaseValue;
        big->punchAnim = Punch(bigObject);
        big->ownedParent = Part("Owned", own);
        big->purchaseParent = Part("Purchase", own);
        big->purchaseButton = MakeButton("PurchaseButton", &big->purchaseParent->transform());
        big->purchaseText = MakeText("PriceText", &big->purchaseButton->transform());
        big->disableParent = Part("Disabled", own);
        // One text per type, attached to the big button itself and not to a status part, so the
        // bonuses stay visible whether the button is owned, for sale or disabled.
        for (std::size_t i = 0; i < big->type.size(); ++i) big->addValueTexts.push_back(MakeText("AddText" + std::to_string(i), own));
        group->statsButtonBig = big;
        panel->statsUpgradeGroups.push_back(group);
    }
    // The stats tutorial points at the first group's first button.
    if (!panel->statsUpgradeGroups.empty() && !panel->statsUpgradeGroups.front()->line0Buttons.empty())
        panel->tutorialStatsButton = panel->statsUpgradeGroups.front()->line0Buttons.front()->purchaseButton;
    // Published last, when the groups and the tutorial pointer are in place.
    out.stats = panel;
}

// Takes no content, as nothing on this panel comes from the authored table. It also creates the
// onboarding popup and the unlock card, because the pet panel holds pointers to both.
void BuildPet(Transform* root, MenuPanels& out) {
    auto* panel = MakePanel<MainMenuPetPanel>("MainMenuPetPanel", root);
    auto* t = &panel->transform();
    panel->panelPunchAnim = Punch(panel->gameObject());
    panel->eggButtonObject = Part("EggIcon", t);
    panel->petObjectForEggButton = Part("PetIcon", t);
    panel->petLevelTextForEggButton = MakeText("LevelText", &panel->petObjectForEggButton->transform());

    // The panel has two pages, one for the egg and one for the hatched pet. Both are made active
    // here, and choosing between them is left to the panel.
    panel->eggStateGameObject = Part("EggPage", t);
    auto* egg = &panel->eggStateGameObject->transform();
    panel->petNameTextEggState = MakeText("NameText", egg);
    panel->petEggImage = MakeImage("EggImage", egg);
    panel->purchaseButtonEggState = MakeButton("BuyEggButton", egg);
    panel->purchaseText = MakeText("PriceText", &panel->purchaseButtonEggState->transform());
    panel->lockButton = MakeButton("LockButton", egg);
    panel->lockButtonText = MakeText("UnlockText", &panel->lockButton->transform());
    // Groups the crack button, tap hint and progress display under one object, so they can be
    // shown or hidden together.
    panel->crackButtonObject = Part("Crack", egg);
    auto* crack = &panel->crackButtonObject->transform();
    panel->crackButton = MakeButton("CrackButton", crack);
    // The canvas group and the punch sit on the crack button's own object, so they affect the
    // button without touching the hint or the progress display beside it.
    panel->buttonCrackCanvasGroup = panel->crackButton->gameObject()->AddComponent<engine::CanvasGroup>();
    panel->crackButtonPunchAnim = Punch(panel->crackButton->gameObject());
    panel->crackButtonPurchaseText = MakeText("PriceText", &panel->crackButton->transform());
    panel->tapTapAnim = Part("TapHint", crack);
    panel->crackProgressText = MakeText("ProgressText", crack);
    panel->crackProgressImage = MakeImage("ProgressFill", crack);
    auto* eggFigure = Make("EggFigure", egg);
    panel->crackAnimationController = eggFigure->AddComponent<SkeletonGraphicAnimationController>();
    // The controller and the skeleton share one object, and the controller has to be given the
    // skeleton explicitly.
    panel->crackAnimationController->skeletonGraphic = eggFigure->AddComponent<engine::SkeletonGraphic>();
    // Both the animated figure and the still egg image get a punch, so an effect that runs over
    // the list moves whichever of them is visible.
    panel->crackPunchAnims.push_back(Punch(eggFigure));
    panel->crackPunchAnims.push_back(Punch(panel->petEggImage->gameObject()));

    panel->petStateGameObject = Part("PetPage", t);
    auto* page = &panel->petStateGameObject->transform();
    panel->petLevelText = MakeText("LevelText", page);
    panel->damageText = MakeText("DamageText", page);
    panel->damageAddText = MakeText("DamageAddText", page);
    panel->upgradeButton = MakeButton("UpgradeButton", page);
    panel->upgradeDisableButton = MakeButton("UpgradeDisableButton", page);
    // Index 0 belongs to the upgrade button and index 1 to the disabled one, in both lists.
    // Keeping a price text on each lets the cost show in either state.
    for (auto* button : {panel->upgradeButton, panel->upgradeDisableButton}) {
        panel->purchaseCostTexts.push_back(MakeText("PriceText", &button->transform()));
        panel->upgradeButtonPunchAnims.push_back(Punch(button->gameObject()));
    }
    panel->upgradeAnimator = panel->petStateGameObject->AddComponent<engine::Animator>();
    out.pet = panel;

    // Over the pet panel: the popup after the egg purchase and the hatch card.
    out.petOnBoarding = Tutorial::BuildOnBoardingUI(root);
    // The popup is reachable from the panel as well as from the returned struct; both hold the
    // same pointer.
    panel->petOnBoardingUI = out.petOnBoarding;
    auto* card = MakePanel<MainMenuUnlockItemPanel>("MainMenuUnlockItemPanel", root);
    auto* c = &card->transform();
    card->gameObject()->AddComponent<engine::InputBlocker>();
    // One picture per unlock type in value order, which is what OpenUnlockCard counts on: with as
    // many pictures as types, its modulo leaves each value at its own index.
    for (int v = 0; v < static_cast<int>(base::EnumCount<FightSystem::MainMenuUnlockObjectType>()); ++v)
        card->openObjects.push_back(
            Part(std::string(base::EnumName(static_cast<FightSystem::MainMenuUnlockObjectType>(v))) + "Picture", c));
    card->unlockNameText = MakeText("NameText", c);
    card->confettiImage = Make("Confetti", c)->AddComponent<engine::ParticleBurst>();
    // Matches the card's confetti timer, which also runs on unscaled time. With scaled time the
    // burst would stand still while play is stopped, even though the timer had fired.
    card->confettiImage->useUnscaledTime = true;
    card->continueButton = MakeButton("ContinueButton", c);
    out.unlockCard = card;
    panel->_mainMenuUnlockItemPanel = card;
}

// Builds a week of reward slots with a fixed number of item views. The claim interval is the one
// value taken from the content, and FromJson guarantees that it is at least 1 minute.
void BuildDaily(Transform* root, const MenuPanelContent& content, MenuPanels& out) {
    auto* panel = MakePanel<MainMenuDailyPanel>("MainMenuDailyPanel", root);
    auto* t = &panel->transform();
    panel->gameObject()->AddComponent<engine::InputBlocker>();
    panel->targetTimeInMinutes = content.dailyClaimMinutes;
    panel->punchAnim = Punch(panel->gameObject());
    for (int day = 0; day < 7; ++day) {
        // Names count from 1 while positions in slots count from 0, so Day1 is slots[0] and Day7
        // is slots[6].
        auto* object = Make("Day" + std::to_string(day + 1), t);
        auto* own = &object->transform();
        auto* slot = object->AddComponent<Daily::DailyRewardSlotView>();
        // The background is on the slot's own object, and the three sprites below are the faces it
        // can take.
        slot->backgroundImage = object->AddComponent<engine::Image>();
        slot->claimedSprite = engine::Sprite("daily_claimed");
        slot->claimableSprite = engine::Sprite("daily_claimable");
        slot->lockedSprite = engine::Sprite("daily_locked");
        slot->claimedObject = Part("ClaimedMark", own);
        slot->claimedColorText = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
        slot->otherColorText = engine::Color::white();
        slot->dayLabel = MakeText("DayLabel", own);
        // Two item views are made for each day, whatever the day's reward holds.
        for (int i = 0; i < 2; ++i) {
            auto* itemObject = Make("Item" + std::to_string(i), own);
            auto* item = itemObject->AddComponent<Daily::RewardItemUI>();
            item->icon = MakeImage("Icon", &itemObject->transform());
            item->amountText = MakeText("AmountText", &itemObject->transform());
            item->punchAnim = Punch(itemObject);
            slot->itemViews.push_back(item);
        }
        panel->slots.push_back(slot);
    }
    // A plain object that carries the countdown text. Despite the field's name, no button
    // component is added to it here.
    panel->timerButton = Part("Timer", t);
    panel->timerText = MakeText("TimerText", &panel->timerButton->transform());
    panel->claimButton = MakeButton("ClaimButton", t);
    panel->closeButton = MakeButton("CloseButton", t);
    out.daily = panel;
}

}  // namespace

// BuildPet has to run before the backdrop is made, because the backdrop's controller is stored in
// the pet panel through out.pet. The remaining calls set the order in which the panels are created
// under root.
MenuPanels BuildMenuPanels(Transform* root, const MenuPanelContent& content) {
    MenuPanels out;
    BuildHeroes(root, content, out);
    BuildStats(root, content, out);
    BuildPet(root, out);
    BuildDaily(root, content, out);

    // The backdrop is a child of root and not of the pet panel, so it does not depend on whether
    // that panel is active.
    auto* backdrop = Make("PetBackdrop", root);
    out.petShow = backdrop->AddComponent<PetShowControllerMainMenu>();
    out.petShow->eggGameObject = Part("Egg", &backdrop->transform());
    out.petShow->eggSpriteRenderer = out.petShow->eggGameObject->AddComponent<engine::Image>();
    out.petShow->petGameObject = Part("Pet", &backdrop->transform());
    out.petShow->petProgressText = MakeText("ProgressText", &backdrop->transform());
    out.pet->_petShowControllerMainMenu = out.petShow;
    // Both dots start directly under root; ConnectMenuPanels moves them once the nav bar's buttons
    // are known.
    out.heroIndicator = Make("HeroUpgradeDot", root)->AddComponent<HeroUpgradeIndicator>();
    out.petIndicator = Make("PetUpgradeDot", root)->AddComponent<PetUpgradeIndicator>();
    return out;
}

// Returned inactive, so it has no effect until something activates it. The object is switched off
// after the component has been added.
BlockRaycastPanel* BuildMenuBlocker(Transform* parent) {
    auto* object = Make("BlockRaycast", parent);
    auto* blocker = object->AddComponent<BlockRaycastPanel>();
    object->SetActive(false);
    return blocker;
}

// Links the panels and the nav bar in both directions: the bar's buttons learn which panel they
// open, and the panels learn the bar they navigate with. A null bar is accepted; the panels then
// hold a null pointer and the dots stay where they were built.
void ConnectMenuPanels(MenuPanels& panels, MmNavBar* bar, BlockRaycastPanel* blocker) {
    panels.blocker = blocker;
    if (bar) {
        if (bar->heroesButtonController) bar->heroesButtonController->_mainMenuDeckPanel = panels.heroes;
        if (bar->statsButtonController) bar->statsButtonController->_statsPanel = panels.stats;
        if (bar->petButtonController) bar->petButtonController->_mainMenuPetPanel = panels.pet;
    }
    if (panels.heroes) panels.heroes->_navBar = bar;
    if (panels.tower) panels.tower->_navBar = bar;
    if (panels.stats) {
        panels.stats->_mmNavBar = bar;
        // Each group keeps its own pointer to the bar, because it opens the shop itself when the
        // balance falls short. The entries are used without a null check, as BuildStats adds none
        // that are null.
        for (auto* group : panels.stats->statsUpgradeGroups) group->_mmNavBar = bar;
    }
    // The red dots sit on the bar's heroes and pet buttons.
    if (bar && bar->heroesButtonController && panels.heroIndicator)
        panels.heroIndicator->transform().SetParent(&bar->heroesButtonController->transform(), false);
    if (bar && bar->petButtonController && panels.petIndicator)
        panels.petIndicator->transform().SetParent(&bar->petButtonController->transform(), false);
    if (panels.pet) {
        // The pet panel has two separate fields for the same bar, and both have to be set.
        panels.pet->_navBar = bar;
        panels.pet->_mmNavBar = bar;
        panels.pet->_blockRaycastPanel = blocker;
    }
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
