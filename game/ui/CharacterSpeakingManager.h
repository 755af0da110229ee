#pragma once
// The two main-menu characters' exchange: once the popup queue has ended, the
// pair of lines for the saved level is typed letter by letter into the first
// balloon, then, 0.2 s later, the answer into the second. A language change
// after the queue has ended restarts the exchange in the new language. Every
// balloon, punch and text may be absent; each step skips what is.
#include <cstdint>
#include <functional>
#include <string>

#include "base/Task.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

class PunchAnim;
struct SpeakingData;
namespace engine {
class Engine;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace Game::Scripts::QuarryRaiders {

class CharacterSpeakingManager : public engine::Component, public IInitializable {
public:
    static constexpr float kStartWait = 0.25f;
    static constexpr float kAnswerWait = 0.2f;

    engine::GameObject* speakBalloon1 = nullptr;
    PunchAnim* speakBalloon1Punch = nullptr;
    engine::GameObject* speakBalloon2 = nullptr;
    PunchAnim* speakBalloon2Punch = nullptr;
    engine::Text* speakText1 = nullptr;
    engine::Text* speakText2 = nullptr;
    engine::Coroutine _flowCo;
    engine::Coroutine _typingCo;
    bool _endQueue = false;

    void Initialize() override;
    // The row of the saved level; warns and shows nothing without a table or rows.
    void StartConversation();
    // Localizes both lines, then starts the exchange - unless a later start has
    // begun meanwhile (the latest start wins) or a lookup failed.
    base::Task<void> StartConversation(const SpeakingData* data);
    void StopConversation();

    void MainMenuQueueEnded(const EventArgsPtr& args);
    void LocalizationLanguageUpdate(const EventArgsPtr& args);

    // Types `fullText` into `text` one character per `delay` (game time), a
    // rich-text tag ("<...>") in one step; whole at once without a text, without
    // characters or without a positive delay.
    static engine::Routine TypeText(engine::Text* text, std::string fullText, float delay);

private:
    engine::Routine ConversationRoutine(float speed, std::string lineOne, std::string lineTwo);
    static void Typed(const engine::GameObject* balloon, const engine::Text* text);
    std::uint64_t _starts = 0;
};

// Per-world hook for the runner's trace: told each line a balloon has typed in
// full, with the balloon's name.
struct SpeechTrace {
    explicit SpeechTrace(engine::Engine&) {}
    std::function<void(const std::string& balloon, const std::string& line)> onLineTyped;
};
SpeechTrace& CurrentSpeechTrace();

// The two balloons (hidden, each with its punch and text) and their manager under `parent`.
CharacterSpeakingManager* BuildCharacterSpeaking(engine::Transform* parent);

}  // namespace Game::Scripts::QuarryRaiders
