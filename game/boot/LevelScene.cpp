/*
 * Builds everything a level needs under one root object and then connects the parts by setting
 * their pointers directly. Builders first create the battlefield, field, head-up display, panels,
 * extras and offers, partly from layouts read out of the content directory, and a shared object
 * receives the managers. The wiring comes after that, because many links run both ways and neither
 * end could be filled in while the other did not exist. The game flow manager is the hub: it gets
 * the panels, the wave manager and the field's parts, and most of those get it back. Tutorials and
 * the settings button come late, since they refer to parts made earlier.
 */
#include "game/boot/LevelScene.h"

#include <array>
#include <string>

#include "engine/GameObject.h"
#include "game/battle/BattlePrefabs.h"
#include "game/battle/CharacterManager.h"
#include "game/battle/FieldExtrasPrefabs.h"
#include "game/battle/BoosterTimer.h"
#include "game/battle/FieldPrefabs.h"
#include "game/battle/TurretController.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/InGameOfferChestAnimationController.h"
#include "game/battle/LevelGenerationManager.h"
#include "game/battle/PlayerMinersManager.h"
#include "game/battle/PlayerCardController.h"
#include "game/battle/SkillManager.h"
#include "game/battle/TeamBoosterManager.h"
#include "game/battle/WaveManager.h"
#include "game/boot/GameAssets.h"
#include "game/framework/DataManager.h"
#include "game/framework/MainManager.h"
#include "game/ui/BoosterBuyPanel.h"
#include "game/ui/InGameExtrasHud.h"
#include "game/ui/InGameHud.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/InGameMinerArea.h"
#include "game/ui/InGameOffers.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/InGamePanelTopArea.h"
#include "game/ui/InGameTextFeedBackArea.h"
#include "game/ui/InGameAdsBreakPanel.h"
#include "game/ui/InGameChestOfferPanel.h"
#include "game/ui/InGameOfferCardController.h"
#include "game/ui/InGameResultPanels.h"
#include "game/ui/InGameUnlockItemPanel.h"
#include "game/ui/LevelPanels.h"
#include "game/ui/PanelContent.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/SkillButton.h"
#include "game/ui/WaveCompletedPanel.h"
#include "game/ui/WaveInfoProgressController.h"
#include "game/ui/tutorial/InGameTutorialManager.h"
#include "game/ui/tutorial/InGameTutorialPrefabs.h"

namespace Game::Scripts::Framework::Boot {

namespace {

namespace QR = Game::Scripts::QuarryRaiders;
using QR::FightSystem::CharacterType;
using engine::GameObject;

// One spawn card per blue character, in the order the player meets them.
constexpr std::array kCardTypes{CharacterType::BlueMelee, CharacterType::BlueArcher, CharacterType::BlueWarrior,
                                CharacterType::BlueTank, CharacterType::BlueWizard};

}  // namespace

// Call it once per root: each call creates another LevelManagers object with its own set of
// managers. GameAssets must already be set up, because the content directory, level generation
// data and tutorials are read from it here.
void BuildLevel(GameObject& level) {
    auto* root = &level;
    // Stays null when there is no MainManager. The level is still built then, only without a level
    // list for the generation manager.
    auto* data = MainManager::Instance ? MainManager::Instance->dataManager.Get() : nullptr;

    auto& assets = GameAssets::Current();
    auto lane = QR::FightSystem::BuildBattlefield(&root->transform(), QR::FightSystem::ShippedLaneLayout(assets.ContentDir()));
    const auto fieldLayout = QR::ShippedFieldLayout(assets.ContentDir());
    // Must precede the miner area, which takes this field's miners manager. Both are built from
    // the same fieldLayout, so the slots on the field and those in the display come from one
    // source.
    auto field = QR::BuildField(&root->transform(), fieldLayout);
    // Built before the miner area and the extras display, which both attach to its panel.
    auto hud = QR::UI::BuildInGameHud(&root->transform(), kCardTypes);
    auto* minerArea = QR::UI::BuildInGameMinerArea(&hud.panel->transform(), field.minersManager, fieldLayout.minerSlots);
    hud.panel->inGameMinerArea = minerArea;
    const auto panelContent = QR::UI::ShippedPanelContent(assets.ContentDir());
    // Must precede the offers, which take the offer controller created here by reference. The same
    // panelContent later supplies the chest's skeleton.
    auto panels = QR::UI::BuildLevelPanels(&root->transform(), panelContent);
    const auto extrasLayout = QR::ShippedFieldExtrasLayout(assets.ContentDir());
    auto extras = QR::BuildFieldExtras(&root->transform(), extrasLayout);
    auto extrasHud = QR::UI::BuildInGameExtrasHud(*hud.panel, extrasLayout.skillButtons);
    auto offers = QR::UI::BuildInGameOffers(&root->transform(), QR::UI::ShippedShopLayout(assets.ContentDir()),
                                            *panels.offerController);

    // All four managers are added before any of them is linked, because they refer to each other:
    // the wave manager needs the flow and skill managers, and the flow manager needs the wave
    // manager.
    GameObject* managers = GameObject::Create("LevelManagers", &root->transform());
    auto* generation = managers->AddComponent<QR::Level::NewBalanceSystemLevel::LevelGenerationManager>();
    if (data) generation->levelListDataContainer = data->levelListDataContainer;
    generation->levelGenerationData = assets.levelGeneration;
    auto* skills = managers->AddComponent<QR::SkillManager>();
    auto* waves = managers->AddComponent<QR::Level::WaveManager>();
    auto* flow = managers->AddComponent<QR::GameFlowManager>();
    auto* chest = QR::ChestOffer::BuildOfferChest(&root->transform(), panelContent.chestSkeleton);

    waves->inGamePanel = hud.panel;
    waves->gameFlowManager = flow;
    waves->skillManager = skills;
    waves->inGameBossAlertPanel = hud.bossAlert;
    hud.waveStrip->_waveManager = waves;

    // The boss alert and the red effect come from the head-up display, while the other panels come
    // from BuildLevelPanels. A new panel that the flow has to reach needs its pointer set in this
    // block.
    flow->_inGamePanel = hud.panel;
    flow->_waveManager = waves;
    flow->_inGameWinPanel = panels.win;
    flow->_inGameLosePanel = panels.lose;
    flow->_inGameUnlockItemPanel = panels.unlockItem;
    flow->_waveCompletedPanel = panels.waveCompleted;
    flow->_inGameChestOfferPanel = panels.chestOffer;
    flow->_inGameTutorialManager = panels.tutorialManager;
    panels.tutorialManager->inGamePanel = hud.panel;
    flow->_inGameAdsBreakPanel = panels.adsBreak;
    flow->_redEffectUIController = hud.redEffect;
    flow->inGameOfferChestAnimationController = chest;
    flow->_playerMinersManager = field.minersManager;
    flow->_towerController = field.tower;
    // The field gets a function rather than a value, so it reads the flow state as it is at each
    // call. The manager is held through a Ref that is tested first, and an empty one yields
    // GameFlow::None instead of a null dereference.
    field.SetGameFlow([flow = engine::Ref<QR::GameFlowManager>(flow)] {
        return flow ? flow->flow : QR::FightSystem::GameFlow::None;
    });

    // The return links: these panels were built before the flow manager existed, so they can only
    // learn of it here.
    panels.waveCompleted->_gameFlowManager = flow;
    panels.waveCompleted->teamBoosterManager = lane.teamBoosterManager;
    panels.waveCompleted->waveManager = waves;
    panels.chestOffer->_gameFlowManager = flow;
    // A card short of gems or emeralds opens the level's shop.
    for (auto* card : panels.chestOffer->inGameOfferCardControllers) card->_shopPanel = offers.shop;
    // Naming the base class as the list's element type lets the win and lose panels, two different
    // classes, share one loop. A braced list of two different pointer types would not deduce a
    // common one.
    for (auto* result : std::initializer_list<QR::UI::InGameResultPanel*>{panels.win, panels.lose}) {
        result->_gameFlowManager = flow;
        result->_inGameOfferPanelController = panels.offerController;
    }
    // Only the lose panel gets the wave manager, so this stays outside the shared loop.
    panels.lose->_waveManager = waves;
    panels.unlockItem->gameFlowManager = flow;
    // The level has one offer controller, shared by the result panels, these plus buttons and the
    // skill buttons below.
    for (auto* plus : hud.plusButtons) plus->_inGameOfferPanelController = panels.offerController;

    skills->targetPoints = extras.skillTargetPoints;
    // Copies the entries present at this moment, replacing what the manager held. Buttons added to
    // the skill area afterwards would not reach the manager.
    skills->skillAreaButtons.assign(hud.skillArea->skillButton.begin(), hud.skillArea->skillButton.end());
    for (auto* button : extrasHud.skillButtons) {
        button->_skillManager = skills;
        button->_inGameOfferPanelController = panels.offerController;
    }
    // The booster manager was made with the battlefield, before the turret, timer area and buy
    // panels existed, so its links are filled in now and completed at the end of the function.
    lane.teamBoosterManager->turretController = extras.turret;
    lane.teamBoosterManager->_boosterTimerArea = extrasHud.boosterTimerArea;
    lane.teamBoosterManager->_boosterBuyPanel = offers.boosterBuyPanel;
    lane.teamBoosterManager->_boosterBuyPanelWithRewarded = offers.boosterBuyPanelWithRewarded;

    QR::Tutorial::InGameTutorialScene tutorials;
    tutorials.manager = panels.tutorialManager;
    tutorials.tutorials = panels.tutorials;
    tutorials.minersManager = field.minersManager;
    tutorials.inGamePanel = hud.panel;
    tutorials.cards = hud.cards;
    tutorials.teamBoosterManager = lane.teamBoosterManager;
    tutorials.tower = field.tower;
    tutorials.gameFlow = flow;
    tutorials.pet = extras.pet;
    // Runs after the parts it refers to exist. Null tutorial content skips the step, while an
    // assigned but empty TutorialContent still goes through it.
    if (assets.tutorials) QR::Tutorial::BuildInGameTutorials(tutorials, *assets.tutorials);

    // The head-up display's settings button opens the level's copy of the settings panel.
    auto* settings = QR::UI::BuildSettingsPanel(&root->transform(), true);
    GameObject* settingsObject = hud.panel->settingsButton;
    // Reads the object's own flag, not its state in the hierarchy. With an inactive parent the
    // latter would be false, and restoring it would hide the button for good.
    const bool shown = settingsObject->activeSelf();
    settingsObject->SetActive(false);  // its Awake waits for the fields
    auto* settingsButton = settingsObject->AddComponent<QR::UI::SettingsButton>();
    settingsObject->AddComponent<engine::Image>();
    settingsButton->settingsButton = settingsObject->AddComponent<engine::Button>();
    settingsButton->settingsPanel = settings;
    // Restores the earlier state now that both fields are set. If the button was hidden before, it
    // stays hidden, and its Awake waits until something activates it.
    settingsObject->SetActive(shown);

    lane.teamBoosterManager->_playerMinersManager = field.minersManager;
    lane.teamBoosterManager->_inGameMinerArea = minerArea;
    // Passes the key on to the text feedback area's static queue. The lambda captures nothing, so
    // the hook holds no pointer into this level.
    lane.teamBoosterManager->hooks.infoAdd = [](const std::string& key) {
        QR::UI::InGame::InGameTextFeedBackArea::Enqueue(key);
    };
}

}  // namespace Game::Scripts::Framework::Boot
