/*
 * Plays the queued messages in one coroutine run at a time. InfoAdd fills waitingInfos, and the
 * next wave or StartQueue calls StartFeedbacks, which launches ShowRoutine unless _active says a
 * run is still going. That flag holds from the start until the fade has ended, or until
 * StopFeedbacksImmediate resets the banner. The static calls do nothing while no banner is
 * registered.
 */
#include "game/ui/InGameTextFeedBackArea.h"

#include <utility>

#include "engine/Time.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/EventManager.h"
#include "game/framework/PunchAnim.h"
#include "game/liveops/GameLocalizationManager.h"

namespace Game::Scripts::QuarryRaiders::UI::InGame {

InGameTextFeedBackArea* InGameTextFeedBackArea::Instance = nullptr;

InGameTextFeedBackArea::~InGameTextFeedBackArea() {
    // A duplicate turned away in Awake gets destroyed too; the comparison keeps it from clearing
    // the pointer to the live banner.
    if (Instance == this) Instance = nullptr;
}

void InGameTextFeedBackArea::Awake() {
    if (Instance && Instance != this && Instance->IsAlive()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void InGameTextFeedBackArea::Initialize() {
    if (auto* bus = detail::Bus())
        bus->Register(EventTypes::NextWave, EventHandler::Of<&InGameTextFeedBackArea::NextWave>(this), true);
}

void InGameTextFeedBackArea::NextWave(const EventArgsPtr&) { StartFeedbacks(); }

void InGameTextFeedBackArea::InfoAdd(const std::string& key) {
    if (key.empty()) return;
    // Texts join the queue when their lookup answers, so their order is that of the answers, not
    // of the calls.
    SDK::Localization::GameLocalizationManager::Localize(
        *this, key, [self = engine::Ref<InGameTextFeedBackArea>(this)](std::string text) {
            if (self) self->waitingInfos.push_back(std::move(text));
        });
}

void InGameTextFeedBackArea::Enqueue(const std::string& key) {
    if (Instance) Instance->InfoAdd(key);
}

void InGameTextFeedBackArea::StartQueue() {
    if (Instance) Instance->StartFeedbacks();
}

void InGameTextFeedBackArea::StopImmediate() {
    if (Instance) Instance->StopFeedbacksImmediate();
}

void InGameTextFeedBackArea::StartFeedbacks() {
    if (_active || waitingInfos.empty()) return;
    if (feedBackText) feedBackText->text.clear();
    _fadeTween.Kill();
    // The empty handle matters later: without a canvas group ShowRoutine makes no new tween, finds
    // this one empty and skips the fade wait.
    _fadeTween = {};
    if (canvasGroup) canvasGroup->alpha(1.0f);
    _active = true;
    if (_routine) StopCoroutine(_routine);
    _routine = StartCoroutine(ShowRoutine());
}

engine::Routine InGameTextFeedBackArea::ShowRoutine() {
    if (!waitingInfos.empty()) {
        co_await engine::Delay(kLeadTime);
        // The queue is checked again after each message, so texts added meanwhile join the same
        // run. Two messages at the default wait take 0.75 + 2 × 3 = 6.75 s before the fade.
        while (!waitingInfos.empty()) {
            std::string message = std::move(waitingInfos.front());
            waitingInfos.erase(waitingInfos.begin());
            if (feedBackText) feedBackText->text = std::move(message);
            if (punchAnim) punchAnim->Punch();
            co_await engine::Delay(perMessageWait);
        }
    }
    if (canvasGroup) {
        _fadeTween.Kill();
        _fadeTween = engine::DOFade(*canvasGroup, 0.0f, fadeOutDuration).SetUpdate(engine::Clock::Unscaled).SetAutoKill(false);
    }
    if (_fadeTween) {
        float waited = 0.0f;
        while (waited < fadeOutDuration) {
            co_await engine::NextFrame();
            // Counts the same unscaled time as the fade tween, so the text is not cleared early
            // when game time runs fast.
            waited += engine::Time::unscaledDeltaTime();
        }
    }
    waitingInfos.clear();
    if (feedBackText) feedBackText->text.clear();
    _active = false;
    _routine = {};
}

void InGameTextFeedBackArea::StopFeedbacksImmediate() {
    // The coroutine is stopped before the reset, or it would resume later and write to the text
    // and queue again.
    if (_routine) StopCoroutine(_routine);
    _routine = {};
    _active = false;
    _fadeTween.Kill();
    _fadeTween = {};
    waitingInfos.clear();
    if (feedBackText) feedBackText->text.clear();
    if (canvasGroup) canvasGroup->alpha(0.0f);
}

void InGameTextFeedBackArea::OnDisable() { StopFeedbacksImmediate(); }

}  // namespace Game::Scripts::QuarryRaiders::UI::InGame
