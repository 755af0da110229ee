/*
 * Gives testers shortcuts into the running game and a few on-screen readings. Some calls change
 * progress, force a win or read remote config; the components add up play time across sessions,
 * measure the frame rate and load a scene; the rest try out a signal and measure real time between
 * two moments. They reach the game through MainManager::Instance and keep what must last in
 * PlayerPrefs.
 */
#include "game/ui/DebugTools.h"

#include <cmath>
#include <cstdint>

#include "base/DateTime.h"
#include "base/Format.h"
#include "base/Log.h"
#include "engine/Application.h"
#include "engine/Preferences.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/liveops/RemoteConfigManager.h"
#include "platform/clock/DeviceClock.h"

namespace Game::Scripts::Framework {

namespace {

// Null while there is no MainManager or it has no remote config; callers then use their own
// default.
const RemoteConfigManager* RemoteConfig() {
    return MainManager::Instance ? MainManager::Instance->remoteConfigManager.Get() : nullptr;
}

std::string RemoteTestValue() {
    const auto* rc = RemoteConfig();
    // A missing config and a missing entry give the same text, so the label cannot tell them
    // apart.
    return rc ? rc->GetString("TestValue1", "not found") : std::string("not found");
}

}  // namespace

void QuarryRaidersTester::SetLevel(int level) { engine::PlayerPrefs::SetInt(PrefKeys::kLevel, level); }

void QuarryRaidersTester::ForceSuccess() {
    if (MainManager::Instance) MainManager::Instance->eventManager->InvokeEvent(EventTypes::ForceLevelWin);
}

void QuarryRaidersTester::AddCurrencyGold() {
    if (MainManager::Instance && MainManager::Instance->currencyManager) MainManager::Instance->currencyManager->AddCurrency();
}

void QuarryRaidersTester::ThemeLevelAdd() {
    const DataManager* data = MainManager::Instance ? MainManager::Instance->dataManager.Get() : nullptr;
    if (data && data->themeDataContainer) data->themeDataContainer->ThemeLevelAdd();
}

// This getter and the three after it read the entry named by the key field. Without a remote
// config they return the same default they pass for a missing entry, so a 0 here can mean either.
int QuarryRaidersTester::GetRemoteConfigInt() const {
    const auto* rc = RemoteConfig();
    return rc ? rc->GetInt(key, 0) : 0;
}

float QuarryRaidersTester::GetRemoteConfigFloat() const {
    const auto* rc = RemoteConfig();
    return rc ? rc->GetFloat(key, 0.0f) : 0.0f;
}

std::string QuarryRaidersTester::GetRemoteConfigString() const {
    const auto* rc = RemoteConfig();
    return rc ? rc->GetString(key, "") : std::string();
}

bool QuarryRaidersTester::GetRemoteConfigBool() const {
    const auto* rc = RemoteConfig();
    return rc ? rc->GetBool(key, false) : false;
}

std::string PersistentGameTimer::FormatTime(float seconds) {
    // Part seconds are dropped before the split: 3725.9 becomes 3725, which gives 1 hour, 62 % 60
    // = 2 minutes and 5 seconds, shown as "Time:01:02:05". Hours do not wrap at 24.
    const auto whole = static_cast<std::int64_t>(std::floor(seconds));
    return "Time:" + base::Format("{0:00}:{1:00}:{2:00}", whole / 3600, whole / 60 % 60, whole % 60);
}

// Picks up the saved total before the first Update adds to it; a first run starts from 0.
void PersistentGameTimer::Awake() { elapsedSeconds = engine::PlayerPrefs::GetFloat(TimeKey, 0.0f); }

void PersistentGameTimer::Initialize() {
    // MainManager and its event manager must already exist when this runs.
    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::RemoteConfigFetchCompleted, EventHandler::Of<&PersistentGameTimer::RemoteConfigCompleted>(this),
                 false);
    bus.Register(EventTypes::RemoteConfigForceFelch, EventHandler::Of<&PersistentGameTimer::RemoteConfigForceFelch>(this),
                 false);
}

// Fills the first label, and the handler below fills the second from the same entry, so the values
// seen at the two events can be compared on screen.
void PersistentGameTimer::RemoteConfigCompleted(const EventArgsPtr&) {
    if (firstCheck) firstCheck->text = RemoteTestValue();
}

void PersistentGameTimer::RemoteConfigForceFelch(const EventArgsPtr&) {
    if (secondCheck) secondCheck->text = RemoteTestValue();
}

void PersistentGameTimer::Update() {
    // Scaled game time, so the total stands still while the time scale is 0.
    const float delta = engine::Time::deltaTime();
    elapsedSeconds += delta;
    if (uiText) uiText->text = FormatTime(elapsedSeconds);
    saveTimer += delta;
    // Saving at intervals spares a write in each frame; if the game ends abruptly, about one
    // interval of play time is lost at most.
    if (saveTimer >= saveInterval) {
        Save();
        saveTimer = 0.0f;
    }
}

void PersistentGameTimer::OnApplicationPause(bool paused) {
    // A mobile system may end a paused app without further notice, so the total is saved now.
    if (paused) Save();
}

void PersistentGameTimer::Save() {
    engine::PlayerPrefs::SetFloat(TimeKey, elapsedSeconds);
    engine::PlayerPrefs::Save();
}

void PersistentGameTimer::ResetTimer() {
    elapsedSeconds = 0.0f;
    // Saved at once, so the old total does not come back at the next start.
    Save();
}

void FPSDisplay::Awake() {
    engine::Application::targetFrameRate(60);
    // Vertical sync is off so that the target rate above sets the pace, not the display.
    engine::QualitySettings::vSyncCount(0);
}

void FPSDisplay::Update() {
    // Real time, so that the reading goes on while play is frozen.
    ++frameCount;
    fpsTimer += engine::Time::unscaledDeltaTime();
    // The count covers at least one second and is divided by the time that really passed: 61
    // frames in 1.02 s give 59.8, shown as 60.
    if (fpsTimer < 1.0f) return;
    // Halves go to the even neighbour.
    const auto fps = static_cast<std::int64_t>(std::nearbyint(static_cast<float>(frameCount) / fpsTimer));
    if (fpsText) fpsText->text = "FPS: " + std::to_string(fps);
    frameCount = 0;
    fpsTimer = 0.0f;
}

void TestSceneTransfer::Awake() {
    if (!transferButton) return;
    // targetSceneIndex is read at the tap, so a value changed after Awake still counts.
    transferButton->onClick.Connect([this] { engine::SceneManager::LoadSceneAsync(targetSceneIndex, engine::LoadSceneMode::Single); });
}

void Test::MyFunction1() { base::LogInfo("MyFunction1 has been called!"); }
void Test::MyFunction2() { base::LogInfo("MyFunction2 has been called!"); }
void Test::MyFunction3() { base::LogInfo("MyFunction3 has been called!"); }

void Test::Testt() {
    myAction.Connect(&Test::MyFunction1);
    // The handle is kept because Disconnect needs it. On a fresh signal the first call reaches all
    // three functions and the second only MyFunction1 and MyFunction3.
    const auto second = myAction.Connect(&Test::MyFunction2);
    myAction.Connect(&Test::MyFunction3);
    myAction();
    myAction.Disconnect(second);
    myAction();
}

void Test::GetNodeTest() { addPosition = addPosition + engine::Vector3(0.0f, 0.0f, 1.0f); }

void Test::SaveRealTime() {
    // "O" is the round-trip ISO 8601 form, which PrintTimeDifference can parse again.
    const std::string now = platform::clock::Current().LocalNow().ToString("O");
    engine::PlayerPrefs::SetString(timeKey, now);
    engine::PlayerPrefs::Save();
    base::LogInfo("Real-time saved: " + now);
}

void Test::PrintTimeDifference() {
    if (!engine::PlayerPrefs::HasKey(timeKey)) {
        base::LogInfo("No saved real-time found.");
        return;
    }
    const std::string savedText = engine::PlayerPrefs::GetString(timeKey);
    const auto saved = base::DateTime::TryParseIso8601(savedText);
    // Text that does not parse ends in a warning, apart from the case above where nothing was
    // saved.
    if (!saved) {
        base::LogWarning("Saved real-time is not a date: " + savedText);
        return;
    }
    const base::DateTime now = platform::clock::Current().LocalNow();
    // Both moments are turned into UTC first, so a change of time zone or daylight saving between
    // them does not count as elapsed time.
    const std::int64_t ticks = now.ToUniversalTime().Ticks() - saved->ToUniversalTime().Ticks();
    const double totalSeconds = static_cast<double>(ticks) / static_cast<double>(base::DateTime::kTicksPerSecond);
    const std::int64_t wholeSeconds = ticks / base::DateTime::kTicksPerSecond;
    base::LogInfo("Saved Real-time: " + saved->ToString("O"));
    base::LogInfo("Current Real-time: " + now.ToString("O"));
    // Both numbers are the whole difference in different units: 125 s gives about 2.083 minutes
    // and 125 seconds. The "Test" line splits it instead, into 125 / 60 = 2 and 125 % 60 = 5.
    base::LogInfo(base::Format("Time Difference: {0} minutes {1} seconds", totalSeconds / 60.0, totalSeconds));
    base::LogInfo(base::Format("Test: {0} {1}", wholeSeconds / 60, wholeSeconds % 60));
}

const ::CharacterInformation* TestSystem::CharacterInformation(QuarryRaiders::FightSystem::CharacterType type) const {
    // Null when no table is assigned, so callers must check the result.
    return characterInformationDataContainer ? characterInformationDataContainer->Find(type) : nullptr;
}

}  // namespace Game::Scripts::Framework
