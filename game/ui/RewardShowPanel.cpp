/*
 * Splits a reward list into kinds that play a particle burst and kinds that fly out as icons, and
 * runs the fly-out as one tween sequence on unscaled time. RewardAnimStart takes the request,
 * StartOtherRewardShow builds the sequence, its callbacks call Reveal for one slot each, and
 * EndShow closes the overlay. The flag animationActive is the lock they share: it is set at the
 * start and cleared by EndShow, by OnDisable, or at once when nothing has to fly.
 */
#include "game/ui/RewardShowPanel.h"

#include <algorithm>
#include <memory>

#include "engine/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/DataManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/SpriteDataContainer.h"
#include "game/ui/RewardItemUI.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu {

using FightSystem::RewardItemType;

RewardShowPanel* RewardShowPanel::Instance = nullptr;

namespace {

void Play(engine::ParticleBurst* burst) {
    if (burst) burst->Play();
}


// Without data, a container or a row the result is an empty sprite, for which the item view hides
// its icon.
engine::Sprite SpriteOf(RewardItemType type) {
    auto* data = detail::Data();
    if (!data || !data->spriteDataContainer) return {};
    const auto* row = data->spriteDataContainer->GetSpriteData(type);
    return row ? engine::Sprite(row->sprite) : engine::Sprite();
}

}  // namespace

void RewardShowPanel::Setup() {
    // The second test lets Setup run again on the instance itself without destroying it.
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void RewardShowPanel::OnDestroy() {
    // A duplicate that is being destroyed must not clear the pointer to the overlay that stays.
    if (Instance == this) Instance = nullptr;
}

// A show cut short here never reaches EndShow, so the lock is released by hand; otherwise later
// requests would be dropped for good.
void RewardShowPanel::OnDisable() {
    _revealSeq.Kill();
    animationActive = false;
}

void RewardShowPanel::RewardAnimStart(const RewardData& data) {
    if (animationActive) return;
    animationActive = true;
    if (mainCanvasGroup) mainCanvasGroup->blocksRaycasts = false;
    if (otherRewardCanvasGroup) {
        otherRewardCanvasGroup->blocksRaycasts = false;
        Show(otherRewardCanvasGroup, false);
    }
    bool coinsFlying = false;
    std::vector<RewardItem> others;
    for (const auto& item : data.rewardList) {
        switch (item.itemType) {
            case RewardItemType::GemGreen: Play(gem1Particle); break;
            case RewardItemType::GemPurple: Play(gem2Particle); break;
            case RewardItemType::SkipItTicket: Play(skipItParticle); break;
            // The continue belongs to the loop, not the switch: an item that flies out skips the
            // sound, the counter refresh and the coinsFlying mark below.
            default: others.push_back(item); continue;
        }
        CurrencyUpdate();
        coinsFlying = true;
    }
    if (!others.empty())
        StartOtherRewardShow(coinsFlying, others);
    else
        animationActive = false;
}

void RewardShowPanel::CurrencyUpdate() {
    // Dropping the pending timer first means two bursts in one reward, say purple gems and a
    // ticket, raise three refresh events and not six, timed from the last burst.
    _currencyUpdate.Dispose();
    detail::PlayAudio(AudioID::CollectGem);
    _currencyUpdate = StartTimer(kCounterRefreshDelay, [] {
        for (int currency : {1, 2, 3}) detail::Raise(EventTypes::CurrencyUpdate, std::make_shared<CurrencyArgs>(currency, 0));
    }, engine::Clock::Unscaled);
}

void RewardShowPanel::StartOtherRewardShow(bool waitCoins, const std::vector<RewardItem>& items) {
    _revealSeq.Kill();
    animationActive = true;
    if (otherRewardCanvasGroup) {
        Show(otherRewardCanvasGroup, true);
        otherRewardCanvasGroup->alpha(0.0f);
        otherRewardCanvasGroup->blocksRaycasts = true;
    }
    if (mainCanvasGroup) mainCanvasGroup->blocksRaycasts = true;
    for (auto* view : rewardItemUI) Show(view, false);
    for (auto* point : targetPoints)
        if (point) point->gameObject()->SetActive(false);

    // The shortest list decides, so the index stays valid in all three: three items with two views
    // and two points show the first two.
    const int n = static_cast<int>(std::min({items.size(), rewardItemUI.size(), targetPoints.size()}));
    for (int i = 0; i < n; ++i) {
        if (targetPoints[i]) targetPoints[i]->gameObject()->SetActive(true);
        if (rewardItemUI[i]) rewardItemUI[i]->Bind(SpriteOf(items[i].itemType), items[i].amount);
    }

    _revealSeq = engine::Tweens::CreateSequence();
    if (otherRewardCanvasGroup)
        _revealSeq.Append(engine::DOFade(*otherRewardCanvasGroup, 1.0f, kFadeTime));
    else
        _revealSeq.AppendInterval(kFadeTime);
    // The first reveal comes at 0.25 + 1.0 = 1.25 s after bursts, the same moment as the counter
    // refresh, and at 0.25 + 0.15 = 0.4 s without them.
    _revealSeq.AppendInterval(waitCoins ? kWaitForCoins : kWaitWithoutCoins);
    // The flights are separate tweens, so they overlap: a new item starts every 0.15 s while each
    // flies for 0.5 s. The last one still lands before the fade, which begins 0.15 + 0.75 = 0.9 s
    // after its reveal.
    for (int i = 0; i < n; ++i) _revealSeq.AppendCallback([this, i] { Reveal(i); }).AppendInterval(kRevealGap);
    _revealSeq.AppendInterval(kHoldTime);
    if (otherRewardCanvasGroup)
        _revealSeq.Append(engine::DOFade(*otherRewardCanvasGroup, 0.0f, kFadeTime));
    else
        _revealSeq.AppendInterval(kFadeTime);
    _revealSeq.SetUpdate(engine::Clock::Unscaled)
        .SetLink(engine::Ref<RewardShowPanel>(this))
        .OnComplete([this] { EndShow(); });
}

void RewardShowPanel::Reveal(int index) {
    auto* view = rewardItemUI[index];
    if (!view) return;
    view->gameObject()->SetActive(true);
    // The view still stands where the last show left it, so it goes back to the start before it
    // flies.
    if (startPoint) view->transform().position(startPoint->position());
    if (view->punchAnim) view->punchAnim->Punch(0.0f);
    if (auto* target = targetPoints[index])
        engine::DOMove(view->transform(), target->position(), kFlyTime)
            .SetEase(engine::Ease::InOutSine)
            .SetUpdate(engine::Clock::Unscaled);
}

void RewardShowPanel::EndShow() {
    if (mainCanvasGroup) mainCanvasGroup->blocksRaycasts = false;
    if (otherRewardCanvasGroup) {
        Show(otherRewardCanvasGroup, false);
        otherRewardCanvasGroup->blocksRaycasts = false;
    }
    animationActive = false;
}

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu
