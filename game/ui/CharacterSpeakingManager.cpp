/*
 * Plays a two-line exchange between two balloons. The end of the menu queue, or a later language
 * change, picks a row; StartConversation looks up both lines in turn and hands them to
 * ConversationRoutine, which types each through TypeText. _flowCo and _typingCo hold the running
 * coroutines so that StopConversation can end them, and _starts numbers the starts so that one
 * overtaken during its lookups gives up. Initialize must run first, as it registers for both
 * events.
 */
#include "game/ui/CharacterSpeakingManager.h"

#include <utility>

#include "base/Log.h"
#include "base/Unicode.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "game/battle/BattleServices.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/PunchAnim.h"
#include "game/framework/data/SpeakingDataContainer.h"
#include "game/liveops/GameLocalizationManager.h"
#include "game/ui/PanelFaces.h"

namespace Game::Scripts::QuarryRaiders {

using SDK::Localization::GameLocalizationManager;

SpeechTrace& CurrentSpeechTrace() { return engine::World().Service<SpeechTrace>(); }

void CharacterSpeakingManager::Initialize() {
    UI::Show(speakBalloon1, false);
    UI::Show(speakBalloon2, false);
    if (auto* bus = detail::Bus()) {
        bus->Register(EventTypes::MainMenuQueueEnded, EventHandler::Of<&CharacterSpeakingManager::MainMenuQueueEnded>(this),
                      true);
        bus->Register(EventTypes::LocalizationLanguageUpdate,
                      EventHandler::Of<&CharacterSpeakingManager::LocalizationLanguageUpdate>(this), true);
    }
}

void CharacterSpeakingManager::MainMenuQueueEnded(const EventArgsPtr&) {
    _endQueue = true;
    StartConversation();
}

void CharacterSpeakingManager::LocalizationLanguageUpdate(const EventArgsPtr&) {
    // Before the queue has ended nothing is on show, and the start that follows it looks the lines
    // up in the language selected by then.
    if (_endQueue) StartConversation();
}

void CharacterSpeakingManager::StartConversation() {
    auto* data = detail::Data();
    if (!data || !data->speakingDataContainer) {
        base::LogWarning("SpeakingDataContainer is null");
        return;
    }
    auto pending = StartConversation(data->speakingDataContainer->GetSpeakingData());
}

base::Task<void> CharacterSpeakingManager::StartConversation(const SpeakingData* data) {
    if (!data) {
        base::LogWarning("SpeakingData is null");
        co_return;
    }
    StopConversation();
    // With two overlapping starts numbered 1 and 2, the first finds _starts at 2 after its lookups
    // and returns.
    const std::uint64_t start = ++_starts;
    // Speed and keys are copied before the first wait, because the row belongs to the table and
    // may change while the lookups run.
    const float speed = data->speed;
    std::string keyOne = data->textOne;
    std::string keyTwo = data->textTwo;
    auto self = engine::Ref<CharacterSpeakingManager>(this);
    auto* localization = GameLocalizationManager::Instance;
    if (!localization) co_return;
    auto one = localization->GetStringAsync(std::move(keyOne));
    std::string lineOne = co_await one;
    // Instance is read afresh after the wait, since the manager may have gone in the meantime.
    if (!GameLocalizationManager::Instance) co_return;
    auto two = GameLocalizationManager::Instance->GetStringAsync(std::move(keyTwo));
    std::string lineTwo = co_await two;
    // self has to be tested first: _starts is a member and may be read only while this object
    // exists.
    if (!self || start != _starts) co_return;  // a later start has taken over
    if (speakText1) speakText1->text.clear();
    if (speakText2) speakText2->text.clear();
    UI::Show(speakBalloon1, false);
    UI::Show(speakBalloon2, false);
    // The lines are moved into by-value parameters, so the coroutine owns its text after this
    // function ends.
    _flowCo = StartCoroutine(ConversationRoutine(speed, std::move(lineOne), std::move(lineTwo)));
}

void CharacterSpeakingManager::StopConversation() {
    // Typing runs as a coroutine of its own beside the flow, so both are stopped here.
    if (_typingCo) StopCoroutine(_typingCo);
    if (_flowCo) StopCoroutine(_flowCo);
    _typingCo = {};
    _flowCo = {};
    UI::Show(speakBalloon1, false);
    UI::Show(speakBalloon2, false);
    if (speakText1) speakText1->text.clear();
    if (speakText2) speakText2->text.clear();
}

engine::Routine CharacterSpeakingManager::ConversationRoutine(float speed, std::string lineOne, std::string lineTwo) {
    co_await engine::Delay(kStartWait);
    UI::Show(speakBalloon1, true);
    UI::Show(speakBalloon2, false);
    if (speakBalloon1Punch) speakBalloon1Punch->Punch();
    if (speakText1) speakText1->text.clear();
    if (speakText2) speakText2->text.clear();
    // The trace reads the balloon and its text only while they exist.
    engine::Ref<engine::GameObject> balloon = speakBalloon1;
    engine::Ref<engine::Text> typed = speakText1;
    _typingCo = StartCoroutine(TypeText(speakText1, std::move(lineOne), speed));
    {
        // Waits on a copy of the handle, since StopConversation can empty the member meanwhile.
        auto typing = _typingCo;
        co_await typing;
    }
    _typingCo = {};
    Typed(balloon.Get(), typed.Get());
    co_await engine::Delay(kAnswerWait);
    UI::Show(speakBalloon2, true);
    if (speakBalloon2Punch) speakBalloon2Punch->Punch();
    balloon = speakBalloon2;
    typed = speakText2;
    _typingCo = StartCoroutine(TypeText(speakText2, std::move(lineTwo), speed));
    {
        auto typing = _typingCo;
        co_await typing;
    }
    _typingCo = {};
    // With both handles empty, a later StopConversation finds no finished coroutine to stop.
    _flowCo = {};
    Typed(balloon.Get(), typed.Get());
}

engine::Routine CharacterSpeakingManager::TypeText(engine::Text* text, std::string fullText, float delay) {
    if (!text || fullText.empty() || delay <= 0.0f) {
        if (text) text->text = std::move(fullText);
        co_return;
    }
    // The text may be destroyed during a wait, so this reference is checked after each delay
    // before the text is touched again.
    auto alive = engine::Ref<engine::Text>(text);
    text->text.clear();
    std::size_t i = 0;
    while (i < fullText.size()) {
        if (fullText[i] == '<') {
            // A tag is added without a wait, so it appears together with the character after it:
            // "a<sprite=1>bc" goes from "a" to "a<sprite=1>b". A "<" with no ">" after it falls
            // through and is typed as a plain character.
            if (const auto close = fullText.find('>', i); close != std::string::npos) {
                text->text += fullText.substr(i, close - i + 1);
                i = close + 1;
                continue;
            }
        }
        // A whole character, never half of one.
        const std::size_t length = base::CharacterLength(fullText, i);
        text->text += fullText.substr(i, length);
        // Moves on by bytes, not letters: "ş" takes two bytes in UTF-8, so i grows by 2.
        i += length;
        // The last character is followed by a wait too, so 20 characters at 0.05 s take a full
        // second, and the pause before the answer counts from there.
        co_await engine::Delay(delay);
        if (!alive) co_return;
    }
}

void CharacterSpeakingManager::Typed(const engine::GameObject* balloon, const engine::Text* text) {
    if (!text) return;  // nothing was typed, or the text is gone
    const auto& trace = CurrentSpeechTrace();
    // Without a balloon the line is reported under the name of the text's own object.
    if (trace.onLineTyped) trace.onLineTyped(balloon ? balloon->name : text->gameObject()->name, text->text);
}

// Only builds and wires the objects; Initialize is not called here, so the events are not yet
// registered.
CharacterSpeakingManager* BuildCharacterSpeaking(engine::Transform* parent) {
    auto* object = engine::GameObject::Create("CharacterSpeakingManager", parent);
    auto* speaking = object->AddComponent<CharacterSpeakingManager>();
    auto balloon = [&](const std::string& name, PunchAnim*& punch, engine::Text*& text) {
        auto* b = engine::GameObject::Create(name, &object->transform());
        b->AddComponent<engine::Image>();
        punch = b->AddComponent<PunchAnim>();
        text = engine::GameObject::Create(name + "Text", &b->transform())->AddComponent<engine::Text>();
        b->SetActive(false);
        return b;
    };
    speaking->speakBalloon1 = balloon("SpeakBalloon1", speaking->speakBalloon1Punch, speaking->speakText1);
    speaking->speakBalloon2 = balloon("SpeakBalloon2", speaking->speakBalloon2Punch, speaking->speakText2);
    return speaking;
}

}  // namespace Game::Scripts::QuarryRaiders
