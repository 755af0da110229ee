#include "game/ui/PanelPrefabs.h"

#include <string>

#include "engine/ui/ParticleBurst.h"
#include "engine/ui/Widgets.h"
#include "game/framework/PunchAnim.h"
#include "game/ui/PanelContent.h"
#include "game/ui/RewardItemUI.h"
#include "game/ui/RewardShowPanel.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace {

using engine::GameObject;
using engine::Transform;

GameObject* Make(const std::string& name, Transform* parent) { return GameObject::Create(name, parent); }

// A burst of the interface: it plays on unscaled time, so it also plays over a paused level.
engine::ParticleBurst* MakeBurst(const std::string& name, Transform* parent) {
    auto* burst = Make(name, parent)->AddComponent<engine::ParticleBurst>();
    burst->useUnscaledTime = true;
    return burst;
}

}  // namespace

MainMenu::RewardShowPanel* BuildRewardShowPanel(Transform* parent, const PanelContent& content) {
    MainMenu::RewardShowPanel* panel = nullptr;
    engine::Instantiate([&](GameObject& root) {
        root.name = "RewardShowPanel";
        auto* group = root.AddComponent<engine::CanvasGroup>();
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
        for (int i = 0; i < content.rewardShowSlots; ++i) {
            auto* target = Make("Target" + std::to_string(i), t);
            target->transform().localPosition(engine::Vector3(-1.5f + 1.5f * static_cast<float>(i), 2.0f, 0.0f));
            target->SetActive(false);
            panel->targetPoints.push_back(&target->transform());

            auto* viewObject = Make("Item" + std::to_string(i), &others->transform());
            auto* view = viewObject->AddComponent<Daily::RewardItemUI>();
            view->punchAnim = viewObject->AddComponent<PunchAnim>();
            view->icon = viewObject->AddComponent<engine::Image>();
            view->amountText = Make("AmountText", &viewObject->transform())->AddComponent<engine::Text>();
            viewObject->SetActive(false);
            panel->rewardItemUI.push_back(view);
        }
        others->SetActive(false);
    }, parent);
    return panel;
}

}  // namespace Game::Scripts::QuarryRaiders::UI
