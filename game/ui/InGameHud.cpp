/*
 * Builds the level screen's display and its panels in code, as two separate object trees. Each
 * public builder hands engine::Instantiate a callback that creates the nodes, adds the components
 * and points their fields at one another, while raw pointers to the parts that level code needs
 * are noted in the returned struct. The helpers for the top bar and the cards run inside that
 * callback, whereas WaveNode returns a recipe that the wave strip holds for its own nodes. The
 * code here only wires things together, so the caller still has to call Initialize on the
 * components afterwards.
 */
#include "game/ui/InGameHud.h"

#include <string>

#include "base/EnumNames.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattlePrefabs.h"
#include "game/battle/BattleServices.h"
#include "game/battle/PlayerCardController.h"
#include "game/battle/SkeletonAnimationController.h"
#include "game/framework/DataManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/InGamePanelTopArea.h"
#include "game/ui/InGameTextFeedBackArea.h"
#include "game/ui/LevelPanels.h"
#include "game/ui/PanelPrefabs.h"
#include "game/ui/UiPrefabs.h"
#include "game/ui/WaveInfoProgressController.h"
#include "game/ui/tutorial/InGameTutorialManager.h"
#include "game/ui/tutorial/TutorialPrefabs.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace {

using engine::GameObject;
using engine::Transform;

using namespace prefab;

// The top bar's tower-hit effect: one short clip.
std::shared_ptr<const engine::SkeletonData> HitEffectSkeleton() {
    // The function-local static is filled on the first call and then shared, so later displays
    // reuse the same read-only clip data.
    static const auto data = [] {
        auto d = std::make_shared<engine::SkeletonData>();
        d->name = "TowerHitEffect";
        // The effect is played by this clip name, so the two have to change together.
        d->AddAnimation({"animation", 0.4f, false, {}});
        return d;
    }();
    return data;
}

// The spawn cards' preview: the fighters' clips with every skin of the card table.
std::shared_ptr<const engine::SkeletonData> PreviewSkeleton() {
    // Works on a copy, because the skins added below must not end up in the skeleton data the
    // fighters use.
    auto data = std::make_shared<engine::SkeletonData>(*FightSystem::FighterSkeleton());
    data->name = "CardPreview";
    // Without a data manager or card table the preview is still usable, just with no skins beyond
    // those it was copied with.
    if (auto* manager = detail::Data(); manager && manager->characterCardDataContainer)
        for (const auto& card : manager->characterCardDataContainer->characterCardData) {
            // A card with main skin A and further skins B and C appends A, B, C. Names already in
            // the list are not filtered out, so a duplicate in the table is added twice.
            data->skins.push_back(card.characterSkinName);
            data->skins.insert(data->skins.end(), card.characterSkins.begin(), card.characterSkins.end());
        }
    return data;
}

// A node of the wave strip: the connector that fills while its wave runs and
// the mark shown once the wave is over.
engine::Prefab WaveNode(const std::string& kind) {
    // The kind is captured by value: the prefab runs after WaveNode has returned, when the string
    // made from the caller's literal no longer exists.
    return [kind](GameObject& root) {
        root.name = kind + "ProgressNode";
        auto* node = root.AddComponent<InGame::WaveProgressConnectNode>();
        node->waveProgressImage = Make("Connector", &root.transform())->AddComponent<engine::Image>();
        // An empty connector and a hidden mark are the look of a wave that has not run yet.
        node->waveProgressImage->fillAmount(0.0f);
        node->waveCompletedObject = Make("Completed", &root.transform());
        node->waveCompletedAnim = node->waveCompletedObject->AddComponent<PunchAnim>();
        node->waveCompletedObject->SetActive(false);
    };
}

// Besides returning the top area, this sets hud.waveStrip, because the strip is created as a child
// of the bar.
InGamePanelTopArea* BuildTopArea(Transform* parent, InGameHud& hud) {
    auto* object = Make("TopArea", parent);
    auto* top = object->AddComponent<InGamePanelTopArea>();
    top->canvasGroup = object->AddComponent<engine::CanvasGroup>();
    top->levelText = MakeText("LevelText", &object->transform());
    top->themeText = MakeText("ThemeText", &object->transform());
    top->waveProgressText = MakeText("WaveProgressText", &object->transform());
    top->activeEnemyText = MakeText("ActiveEnemyText", &object->transform());
    top->enemyTextPunchAnim = top->activeEnemyText->gameObject()->AddComponent<PunchAnim>();
    top->healthText = MakeText("HealthText", &object->transform());
    top->healthTextPunchAnim = top->healthText->gameObject()->AddComponent<PunchAnim>();
    auto* effect = Make("HealthReduceEffect", &object->transform());
    // Zero scale keeps the effect invisible until a tower hit; it returns to zero once the clip
    // has played.
    effect->transform().localScale(engine::Vector3::zero());
    top->healthReduceAnimController = effect->AddComponent<SkeletonGraphicAnimationController>();
    top->healthReduceAnimController->skeletonGraphic = effect->AddComponent<engine::SkeletonGraphic>(HitEffectSkeleton());
    top->progressEndImage = Make("ProgressEnd", &object->transform())->AddComponent<engine::Image>();
    // The end marker starts out as the card. Both sprites are also stored on the top area, so that
    // SetBossWaveInfo can swap in the boss picture later.
    top->progressEndImage->sprite = engine::Sprite("ProgressEndCard");
    top->cardSprite = engine::Sprite("ProgressEndCard");
    top->bossSprite = engine::Sprite("ProgressEndBoss");

    auto* stripObject = Make("WaveStrip", &object->transform());
    auto* strip = stripObject->AddComponent<InGame::WaveInfoProgressController>();
    strip->waitingTransform = &Make("Waiting", &stripObject->transform())->transform();
    strip->objectTargetTransform = &Make("Nodes", &stripObject->transform())->transform();
    // The five recipes build the same structure and differ only in the name of their root, so a
    // change in WaveNode reaches every kind of node.
    strip->startProgressNode = WaveNode("Start");
    strip->standardProgressNode = WaveNode("Standard");
    strip->chestProgressNode = WaveNode("Chest");
    strip->endProgressNodeBoss = WaveNode("BossEnd");
    strip->endProgressNodeStandard = WaveNode("StandardEnd");
    top->waveInfoProgressController = strip;
    hud.waveStrip = strip;
    return top;
}

// Builds one spawn card with its buyable and its locked controls side by side under separate
// nodes. The preview data is shared between the cards, while the two materials are created anew
// for each card.
FightSystem::PlayerCardController* BuildCard(Transform* parent, FightSystem::CharacterType type,
                                             const std::shared_ptr<const engine::SkeletonData>& preview) {
    auto* object = Make("Card" + base::EnumName(type), parent);
    auto* card = object->AddComponent<FightSystem::PlayerCardController>();
    card->characterType = type;
    card->punchAnim = object->AddComponent<PunchAnim>();
    card->cardImage = object->AddComponent<engine::Image>();
    card->activeCardSprite = engine::Sprite("CardActive");
    card->lockCardSprite = engine::Sprite("CardLocked");
    card->skeletonGraphic =
        Make("Preview", &object->transform())->AddComponent<engine::SkeletonGraphic>(preview);
    card->activeMatSkeleton = std::make_shared<engine::Material>("SkeletonActive");
    card->lockMatSkeleton = std::make_shared<engine::Material>("SkeletonLocked");
    card->characterNameText = MakeText("NameText", &object->transform());

    card->activeButton = Make("ActiveButton", &object->transform());
    // The buy button hangs below ActiveButton and the price below the buy button, so the whole
    // group can be switched through the one holder node.
    card->buyButton = MakeButton("BuyButton", &card->activeButton->transform());
    // Relies on MakeButton having put an Image on the button's own object.
    card->purchaseButtonImage = card->buyButton->GetComponent<engine::Image>();
    card->greenButtonSprite = engine::Sprite("ButtonGreen");
    card->grayButtonSprite = engine::Sprite("ButtonGray");
    card->characterPriceText = MakeText("PriceText", &card->buyButton->transform());
    card->activeTextColor = engine::Color::white();
    card->deActiveTextColor = engine::Color::gray();
    card->fillImage = Make("RechargeFill", &object->transform())->AddComponent<engine::Image>();
    card->fillImage->fillAmount(0.0f);

    card->lockButton = Make("LockButton", &object->transform());
    card->lockText = MakeText("LockText", &card->lockButton->transform());
    // A new card starts in its unlocked form.
    card->lockButton->SetActive(false);
    return card;
}

// Declared ahead because the public builders call them; the definitions follow in the second
// unnamed namespace, which within one source file is the same namespace as this one.
void BuildHud(Transform* parent, std::span<const FightSystem::CharacterType> cardTypes, InGameHud& hud);
void BuildPanels(Transform* root, LevelPanels& panels, const PanelContent& content);

}  // namespace

// Both are built as one prefab, so that every component wakes with its fields set.
InGameHud BuildInGameHud(Transform* parent, std::span<const FightSystem::CharacterType> cardTypes) {
    // The callback fills this local by reference, so it has to run before Instantiate returns.
    InGameHud hud;
    engine::Instantiate([&](GameObject& root) {
        root.name = "InGameUI";
        BuildHud(&root.transform(), cardTypes, hud);
    }, parent);
    return hud;
}

// Gives the panels a root of their own, outside the display's canvas group. That is why the lose
// panel's button still works after the display has gone dead.
LevelPanels BuildLevelPanels(Transform* parent, const PanelContent& content) {
    LevelPanels panels;
    engine::Instantiate([&](GameObject& root) {
        root.name = "LevelPanels";
        BuildPanels(&root.transform(), panels, content);
    }, parent);
    return panels;
}

namespace {

void BuildHud(Transform* parent, std::span<const FightSystem::CharacterType> cardTypes, InGameHud& hud) {
    auto* panelObject = Make("InGamePanel", parent);
    // This group covers everything below the panel, including the spawn cards and plus buttons, so
    // one change to it disables them together.
    auto* group = panelObject->AddComponent<engine::CanvasGroup>();
    hud.panel = panelObject->AddComponent<InGamePanel>();
    hud.panel->canvasGroup = group;
    auto* panelTransform = &panelObject->transform();

    hud.topArea = BuildTopArea(panelTransform, hud);
    hud.panel->inGamePanelTopArea = hud.topArea;
    hud.panel->settingsButton = Make("SettingsButton", panelTransform);
    hud.panel->skillTargetPosition = &Make("SkillTargetPosition", panelTransform)->transform();
    hud.skillArea = Make("SkillArea", panelTransform)->AddComponent<InGameSkillArea>();
    hud.panel->inGameSkillArea = hud.skillArea;

    auto* cards = Make("SpawnCards", panelTransform);
    // Built once outside the loop, since each call copies the skeleton and walks the whole card
    // table.
    const auto preview = PreviewSkeleton();
    // Cards are appended in the order of the span, so hud.cards[i] belongs to cardTypes[i]; an
    // empty span gives a display without cards.
    for (auto type : cardTypes) hud.cards.push_back(BuildCard(&cards->transform(), type, preview));

    for (auto [name, type] : {std::pair{"ShopPlusButton", FightSystem::PlusButtonType::Shop},
                              std::pair{"SkipTicketPlusButton", FightSystem::PlusButtonType::SkipTicket}}) {
        auto* button = MakeButton(name, panelTransform);
        auto* plus = button->gameObject()->AddComponent<InGame::InGamePlusButton>();
        plus->plusButtonType = type;
        plus->plusButton = button;
        hud.plusButtons.push_back(plus);
    }

    auto* feedbackObject = Make("FeedBackArea", panelTransform);
    hud.feedback = feedbackObject->AddComponent<InGame::InGameTextFeedBackArea>();
    hud.feedback->canvasGroup = feedbackObject->AddComponent<engine::CanvasGroup>();
    // The banner starts transparent rather than inactive.
    hud.feedback->canvasGroup->alpha(0.0f);
    hud.feedback->feedBackText = feedbackObject->AddComponent<engine::Text>();
    hud.feedback->punchAnim = feedbackObject->AddComponent<PunchAnim>();

    // Over the display, never taking its taps.
    hud.redEffect = MakePanel<RedEffectUIController>("RedEffect", parent);
    hud.redEffect->canvasGroup->blocksRaycasts = false;
    hud.redEffect->redEffectImage = hud.redEffect->gameObject()->AddComponent<engine::Image>();
    // Hangs from the display's root, not from the panel, so the panel's canvas group does not
    // reach it. It is built after the red effect because it needs that pointer: showing the alert
    // also switches the vignette on.
    hud.bossAlert = MakePanel<InGameBossAlertPanel>("BossAlertPanel", parent);
    hud.bossAlert->_redEffectUIController = hud.redEffect;
    MakeText("AlertText", &hud.bossAlert->transform());
}

// Takes the result struct by reference, so the shared panel builder and the lines below can each
// set their own part of it.
void BuildPanels(Transform* root, LevelPanels& panels, const PanelContent& content) {
    BuildBetweenWaveAndResultPanels(root, panels, content);
    panels.offerController = Make("InGameOfferPanelController", root)->AddComponent<InGameOfferPanelController>();
    auto tutorials = Tutorial::BuildInGameTutorialOverlay(root);
    panels.tutorialManager = tutorials.manager;
    panels.tutorials = tutorials.tutorials;
}

}  // namespace

}  // namespace Game::Scripts::QuarryRaiders::UI
