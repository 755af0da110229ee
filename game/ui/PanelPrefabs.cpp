/*
 * Builds the panels' object trees in code and fills in the pointers their controllers use. Small
 * helpers make bursts, hidden objects, product buttons and blockers, and the Build functions
 * combine them into panels. Of the two public functions, one calls these and links the panels to
 * one another, while the other builds the reward show on its own. Parents are made before their
 * children, since each child needs its parent's transform. Several lists are filled in the same
 * loop pass, so equal indices in them belong together and must stay in step.
 */
#include "game/ui/PanelPrefabs.h"

#include <string>

#include "base/EnumNames.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattlePrefabs.h"
#include "game/framework/PunchAnim.h"
#include "game/ui/IAPUIObject.h"
#include "game/ui/InGameAdsBreakPanel.h"
#include "game/ui/InGameChestOfferPanel.h"
#include "game/ui/InGameHud.h"
#include "game/ui/InGameOfferCardController.h"
#include "game/ui/InGameResultPanels.h"
#include "game/ui/InGameUnlockItemPanel.h"
#include "game/ui/PanelContent.h"
#include "game/ui/RewardItemUI.h"
#include "game/ui/RewardShowPanel.h"
#include "game/ui/UiPrefabs.h"
#include "game/ui/WaveCardController.h"
#include "game/ui/WaveCompletedPanel.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace {

using engine::GameObject;
using engine::Transform;
using namespace prefab;
using FightSystem::BoosterCardType;

// A burst of the interface: it plays on unscaled time, so it also plays over a paused level.
engine::ParticleBurst* MakeBurst(const std::string& name, Transform* parent) {
    auto* burst = Make(name, parent)->AddComponent<engine::ParticleBurst>();
    burst->useUnscaledTime = true;
    return burst;
}

// Children can still be hung below the returned object while it is inactive; the offer card's
// price texts and the wave panel's previews rely on this.
GameObject* Hidden(const std::string& name, Transform* parent) {
    auto* object = Make(name, parent);
    object->SetActive(false);
    return object;
}

// A product button of a bundle or an offer (the store's price in its text).
IAPUIObject* MakeProduct(const std::string& name, Transform* parent, ::IAPObjectType type, engine::Button* buyButton) {
    auto* object = Make(name, parent);
    auto* product = object->AddComponent<IAPUIObject>();
    product->IAPObjectType = type;
    product->noAds = type == ::IAPObjectType::NoAds || type == ::IAPObjectType::NoAdsBundle;
    product->BuyText = MakeText("PriceText", &object->transform());
    product->buyButton = buyButton;
    return product;
}

// A blocker over everything of `parent` drawn before it: the last child, hidden.
GameObject* MakeBlocker(Transform* parent) {
    // Callers must add it after the children it is to cover; anything made later under the same
    // parent comes after it in the order.
    auto* blocker = Make("BlockRaycast", parent);
    blocker->AddComponent<engine::InputBlocker>();
    blocker->SetActive(false);
    return blocker;
}

// The button and image sit on the card object itself, while labels and badges are its children.
// The three rarity labels and both badges start hidden, so a new card has only its title and
// description texts active.
WaveCardController* MakeWaveCard(int index, Transform* parent) {
    auto* object = Make("Card" + std::to_string(index), parent);
    auto* card = object->AddComponent<WaveCardController>();
    auto* t = &object->transform();
    card->cardButton = object->AddComponent<engine::Button>();
    card->cardImage = object->AddComponent<engine::Image>();
    card->cardTitle = MakeText("Title", t);
    card->cardDescription = MakeText("Description", t);
    card->cardRareObject = MakeText("RareLabel", t);
    card->cardEpicObject = MakeText("EpicLabel", t);
    card->cardLegendaryObject = MakeText("LegendaryLabel", t);
    for (auto* label : {card->cardRareObject, card->cardEpicObject, card->cardLegendaryObject})
        label->gameObject()->SetActive(false);
    card->addFreeObject = Hidden("AdBadge", t);
    card->addUseObject = Hidden("TicketBadge", t);
    return card;
}

WaveCompletedPanel* BuildWaveCompleted(Transform* root) {
    auto* panel = MakePanel<WaveCompletedPanel>("WaveCompletedPanel", root);
    auto* t = &panel->transform();
    panel->selectCardAnimator = panel->gameObject()->AddComponent<engine::Animator>();
    auto* cards = Make("Cards", t);
    // Each card goes into both lists in the same pass, so index i means the same card in
    // waveCardControllers and cardButtons.
    for (int i = 0; i < 3; ++i) {
        auto* card = MakeWaveCard(i, &cards->transform());
        panel->waveCardControllers.push_back(card);
        panel->cardButtons.push_back(card->cardButton);
    }
    panel->nextWaveButton = MakeButton("ContinueButton", t);
    panel->nextWaveButton->gameObject()->SetActive(false);
    for (int i = 0; i < 2; ++i) {
        auto* button = MakeButton("ReRollButton" + std::to_string(i), t);
        panel->reRollRewardedButton.push_back(button);
        panel->reRollButtonCanvasGroup.push_back(button->gameObject()->AddComponent<engine::CanvasGroup>());
    }
    // Both icons hang below button 0, so they can be made only after the loop; button 1 gets none.
    panel->rerollRewardedVisual = Make("AdIcon", &panel->reRollRewardedButton[0]->transform());
    panel->rerollRewardedTicketVisual = Make("TicketIcon", &panel->reRollRewardedButton[0]->transform());
    panel->previewCardParent = Hidden("Previews", t);
    // Makes one preview for each BoosterCardType. The cast from the counter needs the enumerators
    // to run from 0 without gaps; with a gap, one pass would get a value that has no enumerator
    // and the last type would have no preview.
    for (int v = 0; v < static_cast<int>(base::EnumCount<BoosterCardType>()); ++v) {
        const auto type = static_cast<BoosterCardType>(v);
        // Each preview is inactive below an inactive parent, so both have to be activated before
        // it can be seen.
        auto* object = Hidden("Preview" + std::string(base::EnumName(type)), &panel->previewCardParent->transform());
        auto* preview = object->AddComponent<PreviewCardImage>();
        preview->boosterCardType = type;
        preview->cardAmountText = MakeText("AmountText", &object->transform());
        preview->punchAnim = object->AddComponent<PunchAnim>();
        panel->previewCardImage.push_back(preview);
    }
    return panel;
}

ChestOffer::InGameOfferCardController* MakeOfferCard(int index, Transform* parent, InGameChestOfferPanel* panel) {
    auto* object = Make("OfferCard" + std::to_string(index), parent);
    auto* card = object->AddComponent<ChestOffer::InGameOfferCardController>();
    auto* t = &object->transform();
    card->cardButtons.push_back(object->AddComponent<engine::Button>());
    card->cardImage = object->AddComponent<engine::Image>();
    // The order of this list fixes the indices of stateObjects, which the lines below use as plain
    // numbers: 1 is RewardedFace, 2 GemFace and 3 EmeraldFace. Reordering or inserting a face
    // would put the icons and price texts on the wrong one.
    for (const char* face : {"FreeFace", "RewardedFace", "GemFace", "EmeraldFace"})
        card->stateObjects.push_back(Hidden(face, t));
    card->rewardedButton = Make("AdIcon", &card->stateObjects[1]->transform());
    card->rewardedTokenButton = Make("TicketIcon", &card->stateObjects[1]->transform());
    // Only two of the four faces have a price, so purchaseTexts is offset by 2 from stateObjects:
    // entry 0 lies under face 2 and entry 1 under face 3.
    for (int face : {2, 3}) card->purchaseTexts.push_back(MakeText("PriceText", &card->stateObjects[face]->transform()));
    card->claimedObject = Hidden("Claimed", t);
    card->descriptionText = MakeText("Description", t);
    card->punchAnim = object->AddComponent<PunchAnim>();
    card->_chestPanel = panel;
    return card;
}

InGameChestOfferPanel* BuildChestOffer(Transform* root) {
    auto* panel = MakePanel<InGameChestOfferPanel>("InGameChestOfferPanel", root);
    auto* t = &panel->transform();
    auto* cards = Make("Cards", t);
    for (int i = 0; i < 3; ++i) panel->inGameOfferCardControllers.push_back(MakeOfferCard(i, &cards->transform(), panel));
    panel->noThanksButton = MakeButton("NoThanksButton", t);
    panel->continueButton = MakeButton("ContinueButton", t);
    panel->continueButtonPunchAnim = panel->continueButton->gameObject()->AddComponent<PunchAnim>();
    panel->continueButton->gameObject()->SetActive(false);
    return panel;
}

InGamePausedGame* BuildPausedGame(Transform* root) {
    auto* panel = MakePanel<InGamePausedGame>("InGamePausedGame", root);
    auto* t = &panel->transform();
    panel->continueButton = MakeButton("ContinueButton", t);
    panel->bundle = Make("Bundle", t);
    auto* buy = MakeButton("BuyButton", &panel->bundle->transform());
    // Product and buy button are siblings under Bundle, so hiding Bundle hides both; the button
    // pointer passed here is what joins them.
    MakeProduct("NoAdsBundle", &panel->bundle->transform(), ::IAPObjectType::NoAdsBundle, buy);
    return panel;
}

InGameAdsBreakPanel* BuildAdsBreak(Transform* root) {
    auto* panel = MakePanel<InGameAdsBreakPanel>("InGameAdsBreakPanel", root);
    auto* t = &panel->transform();
    panel->punchAnim = panel->gameObject()->AddComponent<PunchAnim>();
    panel->timerText = MakeText("TimerText", t);
    panel->bundle = Make("Bundle", t);
    // The offer's own button starts the purchase through the break, so the
    // product button has none of its own.
    panel->offerButton = MakeButton("OfferButton", t);
    panel->iAPUIObject = MakeProduct("NoAdsOffer", &panel->offerButton->transform(), ::IAPObjectType::NoAds, nullptr);
    return panel;
}

// What both result panels show, with the rows of the purple amounts.
template <typename Panel>
struct Result {
    Panel* panel = nullptr;
    GameObject* levelGem2Row = nullptr;
    GameObject* killGem2Row = nullptr;
    GameObject* totalGem2Row = nullptr;
};

// Shared by the win and lose panels, so Panel must have every member set here. The purple rows go
// out through Result instead of into the panel, because the two panels differ in what they keep:
// the win panel takes the kill row, the lose panel all three.
template <typename Panel>
Result<Panel> BuildResult(const char* name, Transform* root, const RewardData& rewardShown) {
    Result<Panel> r;
    auto* panel = r.panel = MakePanel<Panel>(name, root);
    auto* t = &panel->transform();
    panel->rewardData = rewardShown;
    panel->rewardTextGem1 = MakeText("RewardGem1", t);
    // Each Gem2 amount sits in a row object of its own, so the whole row can be hidden at once;
    // the Gem1 texts hang directly below the panel.
    r.levelGem2Row = Make("RewardGem2Row", t);
    panel->rewardTextGem2 = MakeText("RewardGem2", &r.levelGem2Row->transform());
    panel->killCountText = MakeText("KillCount", t);
    panel->killRewardTextGem1 = MakeText("KillRewardGem1", t);
    r.killGem2Row = Make("KillRewardGem2Row", t);
    panel->killRewardTextGem2 = MakeText("KillRewardGem2", &r.killGem2Row->transform());
    panel->totalTextGem1 = MakeText("TotalGem1", t);
    r.totalGem2Row = Make("TotalGem2Row", t);
    panel->totalTextGem2 = MakeText("TotalGem2", &r.totalGem2Row->transform());
    for (auto kind : {::IAPObjectType::PathfinderBundle, ::IAPObjectType::GemstoneDuo}) {
        auto* bundle = Make("Bundle" + std::string(base::EnumName(kind)), t);
        MakeProduct("Product", &bundle->transform(), kind, MakeButton("BuyButton", &bundle->transform()));
        panel->bundles.push_back(bundle);
    }
    panel->rewardedButton = MakeButton("RewardedButton", t);
    panel->rewardedObject = Make("AdIcon", &panel->rewardedButton->transform());
    panel->rewardedTokenObject = Make("TicketIcon", &panel->rewardedButton->transform());
    panel->continueButton = MakeButton("ContinueButton", t);
    // The template keyword is needed because the expression depends on Panel: without it the <
    // would be read as a less-than sign.
    panel->continueCanvasGroup = panel->continueButton->gameObject()->template AddComponent<engine::CanvasGroup>();
    panel->blockRaycast = MakeBlocker(t);  // last: over every button of the panel
    return r;
}

InGameUnlockItemPanel* BuildUnlockItem(Transform* root) {
    auto* panel = MakePanel<InGameUnlockItemPanel>("InGameUnlockItemPanel", root);
    auto* t = &panel->transform();
    panel->characterSkeletonGraphic =
        Make("Character", t)->AddComponent<engine::SkeletonGraphic>(FightSystem::FighterSkeleton());
    panel->characterNameText = MakeText("NameText", t);
    panel->confettiImage = MakeBurst("Confetti", t);
    panel->continueButton = MakeButton("ContinueButton", t);
    return panel;
}

}  // namespace

void BuildBetweenWaveAndResultPanels(Transform* root, LevelPanels& panels, const PanelContent& content) {
    panels.waveCompleted = BuildWaveCompleted(root);
    panels.chestOffer = BuildChestOffer(root);
    panels.pausedGame = BuildPausedGame(root);
    panels.adsBreak = BuildAdsBreak(root);
    // Both ends of a link must exist before it is set, so this follows the two builds. The wave
    // panel then points to the ad break, and the ad break to the pause panel.
    panels.adsBreak->_inGamePausedGame = panels.pausedGame;
    panels.waveCompleted->inGameAdsBreakPanel = panels.adsBreak;
    panels.unlockItem = BuildUnlockItem(root);
    auto win = BuildResult<InGameWinPanel>("InGameWinPanel", root, content.winRewardData);
    panels.win = win.panel;
    // The win panel is given the kill row only; its level and total rows stay in the tree without
    // a pointer set here.
    panels.win->killRewardTextGem2Object = win.killGem2Row;
    auto lose = BuildResult<InGameLosePanel>("InGameLosePanel", root, content.loseRewardData);
    panels.lose = lose.panel;
    // BuildResult has already set rewardData from loseRewardData; the second list is set for the
    // lose panel alone, so it stays outside the shared template.
    panels.lose->rewardData2 = content.loseRewardData2;
    panels.lose->rewardTextGem2Object = lose.levelGem2Row;
    panels.lose->killRewardGem2Object = lose.killGem2Row;
    panels.lose->gem2Object = lose.totalGem2Row;
}

MainMenu::RewardShowPanel* BuildRewardShowPanel(Transform* parent, const PanelContent& content) {
    MainMenu::RewardShowPanel* panel = nullptr;
    // The callback has to run before Instantiate returns, as panel is captured by reference,
    // filled inside and returned afterwards.
    engine::Instantiate([&](GameObject& root) {
        root.name = "RewardShowPanel";
        auto* group = root.AddComponent<engine::CanvasGroup>();
        // With blocksRaycasts off, the overlay lets presses through to the interface beneath it.
        group->blocksRaycasts = false;
        panel = root.AddComponent<MainMenu::RewardShowPanel>();
        panel->mainCanvasGroup = group;
        panel->twoGemReward = content.twoGemReward;
        panel->testRewardData = content.testRewardData;
        auto* t = &root.transform();
        panel->confettiParticle = MakeBurst("Confetti", t);
        panel->gem1Particle = MakeBurst("Gem1Burst", t);
        panel->gem2Particle = MakeBurst("Gem2Burst", t);
        panel->skipItParticle = MakeBurst("SkipItBurst", t);
        panel->startPoint = &Make("StartPoint", t)->transform();

        auto* others = Make("OtherRewards", t);
        panel->otherRewardCanvasGroup = others->AddComponent<engine::CanvasGroup>();
        panel->otherRewardCanvasGroup->alpha(0.0f);
        panel->otherRewardCanvasGroup->blocksRaycasts = false;
        // Each pass adds one target and one view, so targetPoints and rewardItemUI keep equal
        // length; with 0 slots both stay empty.
        for (int i = 0; i < content.rewardShowSlots; ++i) {
            auto* target = Make("Target" + std::to_string(i), t);
            // x starts at -1.5 and grows by 1.5 a slot, whatever the count: three slots give -1.5,
            // 0 and 1.5, and a fourth lies at 3.
            target->transform().localPosition(engine::Vector3(-1.5f + 1.5f * static_cast<float>(i), 2.0f, 0.0f));
            target->SetActive(false);
            panel->targetPoints.push_back(&target->transform());

            // The views hang below OtherRewards, so its canvas group fades them together; the
            // targets hang below the root and are outside that group.
            auto* viewObject = Make("Item" + std::to_string(i), &others->transform());
            auto* view = viewObject->AddComponent<Daily::RewardItemUI>();
            view->punchAnim = viewObject->AddComponent<PunchAnim>();
            view->icon = viewObject->AddComponent<engine::Image>();
            view->amountText = Make("AmountText", &viewObject->transform())->AddComponent<engine::Text>();
            viewObject->SetActive(false);
            panel->rewardItemUI.push_back(view);
        }
        // Hidden twice over, by alpha 0 and by being inactive: activating this object alone shows
        // nothing until alpha rises, and each item view below it has to be activated as well.
        others->SetActive(false);
    }, parent);
    return panel;
}

}  // namespace Game::Scripts::QuarryRaiders::UI
