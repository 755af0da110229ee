#pragma once
// The developers' test and inspection components. None takes part in the game
// flow: they act through their own buttons, the engine's callbacks or calls a
// developer makes. The game places the play-time and frame-rate displays only
// when the run's debug switch is on.
#include <string>
#include <vector>

#include "base/Signal.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "game/framework/IInitializable.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class CharacterInformationDataContainer;
struct CharacterInformation;

namespace Game::Scripts::Framework {

// Level, currency, theme and remote-configuration shortcuts.
class QuarryRaidersTester : public engine::Component {
public:
    std::string key;  // a remote-configuration key

    void SetLevel(int level);
    void ForceSuccess();
    void AddCurrencyGold();
    void ThemeLevelAdd();
    int GetRemoteConfigInt() const;
    float GetRemoteConfigFloat() const;
    std::string GetRemoteConfigString() const;
    bool GetRemoteConfigBool() const;
};

// Play time over every run, kept in the preferences, shown as "Time:HH:MM:SS".
class PersistentGameTimer : public engine::Component, public IInitializable {
public:
    static constexpr const char* TimeKey = "GAME_TIMER_SECONDS";

    engine::Text* uiText = nullptr;
    engine::Text* firstCheck = nullptr;
    engine::Text* secondCheck = nullptr;
    float elapsedSeconds = 0.0f;
    float saveInterval = 5.0f;
    float saveTimer = 0.0f;

    // "Time:" and the whole seconds as hours (any number of digits), minutes and seconds.
    static std::string FormatTime(float seconds);

    void Awake() override;
    void Initialize() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override { Save(); }
    void OnDisable() override { Save(); }
    void Save();
    void ResetTimer();

    void RemoteConfigCompleted(const EventArgsPtr& args);
    void RemoteConfigForceFelch(const EventArgsPtr& args);
};

// Frames per second, measured over each second of real time.
class FPSDisplay : public engine::Component {
public:
    engine::Text* fpsText = nullptr;
    float fpsTimer = 0.0f;
    std::int32_t frameCount = 0;

    void Awake() override;
    void Update() override;
};

// Loads the scene with the given build index as the only scene.
class TestSceneTransfer : public engine::Component {
public:
    engine::Button* transferButton = nullptr;
    std::int32_t targetSceneIndex = 1;

    void Awake() override;
};

// A sandbox for trying engine and library behaviour.
class Test : public engine::Component {
public:
    base::Signal<> myAction;
    engine::Vector3 addPosition;
    std::string timeKey = "savedTimeKey";

    void Testt();
    void GetNodeTest();
    void SaveRealTime();
    void PrintTimeDifference();
    void TestHaptic() {}

    static void MyFunction1();
    static void MyFunction2();
    static void MyFunction3();
};

// Reads a row of the character information table.
class TestSystem : public engine::Component {
public:
    std::shared_ptr<CharacterInformationDataContainer> characterInformationDataContainer;

    // The row, or null when the table has none for `type`.
    const ::CharacterInformation* CharacterInformation(Game::Scripts::QuarryRaiders::FightSystem::CharacterType type) const;
};

// An editor note shown by the authoring tools; the game never reads it.
struct Readme {
    struct Section {
        std::string heading;
        std::string text;
        std::string linkText;
        std::string url;
    };
    engine::Sprite icon;
    std::string title;
    std::vector<Section> sections;
    bool loadedLayout = false;
};

// Kept for authored objects that still reference it.
class WizardProjectileBase : public engine::Component {};

}  // namespace Game::Scripts::Framework
