#pragma once
// The feedback banner over the battle: one-line messages (the effect of a chest
// card just claimed, for instance) queue up during a wave and are shown one
// after another once the next wave starts, then the banner fades out.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

class PunchAnim;

namespace engine {
class Text;
class CanvasGroup;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders::UI::InGame {

class InGameTextFeedBackArea : public engine::Component, public IInitializable {
public:
    static constexpr float kLeadTime = 0.75f;

    // The one live banner of the scene.
    static InGameTextFeedBackArea* Instance;
    ~InGameTextFeedBackArea() override;

    engine::Text* feedBackText = nullptr;
    PunchAnim* punchAnim = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    std::vector<std::string> waitingInfos;  // localized texts, first in first out
    float perMessageWait = 3.0f;
    float fadeOutDuration = 0.35f;
    bool _active = false;
    engine::Coroutine _routine;
    engine::Tween _fadeTween;

    void Awake() override;
    void Initialize() override;
    void NextWave(const EventArgsPtr& args);
    // Localizes `key` and queues the text for the next run; an empty key is ignored.
    void InfoAdd(const std::string& key);
    static void Enqueue(const std::string& key);
    static void StartQueue();
    static void StopImmediate();
    void StartFeedbacks();
    void StopFeedbacksImmediate();
    void OnDisable() override;

private:
    engine::Routine ShowRoutine();
};

}  // namespace Game::Scripts::QuarryRaiders::UI::InGame
