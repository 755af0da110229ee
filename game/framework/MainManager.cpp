/*
 * Starts the game's registry and publishes it as MainManager::Instance. Awake sets the frame rate,
 * writes the first-run data and session count, and then hands over to the injected start-up
 * sequence, first for the managers and then as a coroutine for the rest. The event bus is made
 * separately by CreateEventManager.
 */
#include "game/framework/MainManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/Log.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "game/framework/MenuManager.h"
#include "game/framework/PrefKeys.h"

MainManager* MainManager::Instance = nullptr;

namespace {

using Game::Scripts::QuarryRaiders::FightSystem::BoosterType;

constexpr int kTargetFrameRate = 60;
constexpr int kFirstRunBoosterAmount = 2;

// Adds in 64 bits, because adding 1 to the largest int would overflow before the clamp could act.
int IncrementClamped(int value) {
    auto next = static_cast<std::int64_t>(value) + 1;
    return static_cast<int>(std::min<std::int64_t>(next, std::numeric_limits<int>::max()));
}

}  // namespace

void MainManager::MenuManager(::MenuManager* value) { menuManager = value; }

BusTrace& CurrentBusTrace() { return engine::World().Service<BusTrace>(); }

void MainManager::Awake() {
    engine::Application::targetFrameRate(kTargetFrameRate);
    engine::QualitySettings::vSyncCount(0);
    FirstDataSet();
    // Set before Initialize, so that whatever the start-up sequence runs can already reach the
    // registry.
    Instance = this;
    Initialize();
}

void MainManager::OnDestroy() {
    // A registry that is no longer the current one must not clear its successor.
    if (Instance == this) Instance = nullptr;
}

void MainManager::FirstDataSet() {
    // A missing flag reads as 0 and marks the first run; later runs keep the boosters the player
    // has left.
    if (engine::PlayerPrefs::GetInt(PrefKeys::kFirstDataSetData, 0) == 0) {
        engine::PlayerPrefs::SetInt(PrefKeys::kFirstDataSetData, 1);
        for (auto type : {BoosterType::TurretBooster, BoosterType::ShieldBooster, BoosterType::MinerSpeedBooster})
            engine::PlayerPrefs::SetInt(PrefKeys::BoosterAmount(type), kFirstRunBoosterAmount);
        firstSession = true;
    }
    auto sessions = engine::PlayerPrefs::GetInt(PrefKeys::kSessionCountMainManager, 0);
    engine::PlayerPrefs::SetInt(PrefKeys::kSessionCountMainManager, IncrementClamped(sessions));
}

void MainManager::Initialize() {
    // Start-up runs once: a second pass would hand out a fresh, empty bus while
    // every manager stays subscribed to the old one.
    if (_initialized) {
        base::LogWarning("[MainManager] Start-up already ran; a second Initialize is ignored.");
        return;
    }
    _initialized = true;

    menuManager = engine::FindObjectOfType<::MenuManager>();
    if (!startUpSequence) {
        base::LogError("[MainManager] No start-up sequence was given; no manager is started.");
        return;
    }
    startUpSequence->StartManagers(*this);
    StartCoroutine(startUpSequence->Continue(*this));
}

void MainManager::CreateEventManager() {
    eventManager = std::make_shared<::EventManager>();
    // Attached before the bus initializes, so a raise during that step would be seen too.
    eventManager->raiseObserver = CurrentBusTrace().onRaise;
    eventManager->Initialize();
}
