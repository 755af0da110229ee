/*
 * Builds the booster buttons, booster timers and skill buttons in code and hangs them under the
 * in-game panel. The Build helpers each create one object with its children and fill in the
 * component's fields; BuildInGameExtrasHud calls them inside a single Instantiate, then hands the
 * timer area and the skill buttons to the panel. The returned struct points to the same objects
 * that the panel uses.
 */
#include "game/ui/InGameExtrasHud.h"

#include <string>

#include "base/EnumNames.h"
#include "engine/ui/ParticleBurst.h"
#include "game/battle/BoosterButton.h"
#include "game/battle/BoosterTimer.h"
#include "game/framework/PunchAnim.h"
#include "game/ui/InGamePanel.h"
#include "game/ui/SkillButton.h"
#include "game/ui/UiPrefabs.h"

namespace Game::Scripts::QuarryRaiders::UI {

using namespace prefab;
using engine::GameObject;
using engine::Transform;
using FightSystem::BoosterType;

namespace {

// Sets which boosters get a button and a timer, and the order of both rows.
constexpr BoosterType kBoosters[] = {BoosterType::TurretBooster, BoosterType::ShieldBooster,
                                     BoosterType::MinerSpeedBooster};

BoosterButton* BuildBoosterButton(Transform* parent, BoosterType type) {
    auto* object = Make(base::EnumName(type) + "Button", parent);
    auto* booster = object->AddComponent<BoosterButton>();
    booster->boosterType = type;
    booster->boosterButton = MakeButton("Button", &object->transform());
    booster->punchAnim = booster->boosterButton->gameObject()->AddComponent<PunchAnim>();
    booster->valueText = MakeText("StockText", &booster->boosterButton->transform());
    booster->plusObject = Make("Plus", &booster->boosterButton->transform());
    // Attached beside the button, not under it, so the lock can be shown or hidden independently
    // of the button's own children.
    booster->lockObject = Make("Lock", &object->transform());
    booster->unlockLevelText = MakeText("UnlockLevelText", &booster->lockObject->transform());
    booster->lockObject->SetActive(false);
    return booster;
}

BoosterTimerObject* BuildTimer(Transform* parent, BoosterType type) {
    auto* object = Make(base::EnumName(type) + "Timer", parent);
    auto* timer = object->AddComponent<BoosterTimerObject>();
    timer->boosterType = type;
    timer->timerText = MakeText("TimerText", &object->transform());
    timer->punchAnim = object->AddComponent<PunchAnim>();
    // Starts hidden, unlike the booster buttons, whose objects stay active and hide only their
    // lock.
    object->SetActive(false);
    return timer;
}

SkillButton* BuildSkillButton(Transform* parent, int index, InGamePanel& panel) {
    auto* slot = Make("SkillButton" + std::to_string(index), parent);
    auto* skill = slot->AddComponent<SkillButton>();
    // The visible parts go under this holder, and the punch animation sits on it too, so animating
    // the holder leaves the slot's own transform alone.
    auto* holder = Make("Holder", &slot->transform());
    skill->parentTransform = &holder->transform();
    skill->button = MakeButton("Button", &holder->transform());
    // Uses the image on the button's own object, so this relies on MakeButton having put one
    // there.
    skill->skillImage = skill->button->GetComponent<engine::Image>();
    skill->punchAnim = holder->AddComponent<PunchAnim>();
    skill->skillPurchaseText = MakeText("PriceText", &holder->transform());
    skill->fillAmountImage = Make("Ring", &holder->transform())->AddComponent<engine::Image>();
    skill->particleImage = Make("OfferBurst", &holder->transform())->AddComponent<engine::ParticleBurst>();
    skill->tapTapAnimation = Make("TapHint", &holder->transform());
    skill->tapTapAnimation->SetActive(false);
    // A plain pointer back to the panel, which must stay alive as long as the button does; the
    // button is built under the panel's transform.
    skill->_inGamePanel = &panel;
    slot->SetActive(false);  // waiting until the skill manager offers a skill on it
    return skill;
}

}  // namespace

// Meant to run once for a panel: another call would build a second set, point the panel at the new
// timer area and append more skill buttons. A skillButtons of zero simply leaves the skill row
// empty.
InGameExtrasHud BuildInGameExtrasHud(InGamePanel& panel, int skillButtons) {
    InGameExtrasHud hud;
    engine::Instantiate([&](GameObject& root) {
        root.name = "FieldExtrasHud";
        auto* boosters = Make("BoosterButtons", &root.transform());
        for (auto type : kBoosters) hud.boosterButtons.push_back(BuildBoosterButton(&boosters->transform(), type));
        hud.boosterTimerArea = Make("BoosterTimerArea", &root.transform())->AddComponent<BoosterTimerArea>();
        for (auto type : kBoosters)
            hud.boosterTimerArea->boosterTimerObjects.push_back(BuildTimer(&hud.boosterTimerArea->transform(), type));
        auto* skills = Make("SkillButtons", &root.transform());
        // Indices start at 0, so two buttons are named SkillButton0 and SkillButton1.
        for (int i = 0; i < skillButtons; ++i) hud.skillButtons.push_back(BuildSkillButton(&skills->transform(), i, panel));
    }, &panel.transform());
    panel.boosterTimerArea = hud.boosterTimerArea;
    if (panel.inGameSkillArea)
        panel.inGameSkillArea->skillButton.insert(panel.inGameSkillArea->skillButton.end(), hud.skillButtons.begin(),
                                                  hud.skillButtons.end());
    return hud;
}

}  // namespace Game::Scripts::QuarryRaiders::UI
