/*
 * Starts the managers by walking the manager table once per phase. StartManagers runs the first
 * phase in one go; Continue is a coroutine that awaits the next rows, waits a limited time for
 * remote configuration, starts the last phase and asks for the loader scene. A configuration that
 * is late delays the game but does not stop it.
 */
#include "game/boot/StartUp.h"

#include <string>

#include "base/Log.h"
#include "engine/SceneManager.h"
#include "game/boot/ManagerTable.h"
#include "game/framework/EventManager.h"
#include "game/framework/LevelLoader.h"
#include "game/liveops/RemoteConfigManager.h"

namespace Game::Scripts::Framework::Boot {

namespace {

// One line per start-up step, so the order is visible in the log.
void Starting(const ManagerRow& row) { base::LogInfo(std::string("[MainManager] Initialize ") + row.name); }

void StartPhaseRows(MainManager& registry, StartPhase phase) {
    for (const auto& row : ManagerTable()) {
        if (row.phase != phase) continue;
        Starting(row);
        row.start(registry);
    }
}

}  // namespace

void TableStartUp::StartManagers(MainManager& registry) { StartPhaseRows(registry, StartPhase::Initialize); }

engine::Routine TableStartUp::Continue(MainManager& registry) {
    for (const auto& row : ManagerTable()) {
        if (row.phase != StartPhase::Continuation) continue;
        Starting(row);
        // Rows are awaited one by one, so a slow start holds back the rows after it.
        auto started = row.startAsync(registry);
        co_await started;
    }
    co_await engine::Delay(kLocalizationSettleSeconds);

    bool ready = co_await engine::WaitUntil(
        [&registry] {
            // Looked up on each poll; a missing manager counts as not ready and uses up the full
            // timeout.
            auto* rc = registry.remoteConfigManager.Get();
            return rc && rc->IsReady;
        },
        kRemoteConfigTimeoutSeconds);
    if (ready) {
        base::LogInfo("[MainManager] RemoteConfig hazır, oyunu başlatıyorum.");
        // Raised before the AfterRemoteConfig rows run, so a handler registered by those rows
        // misses it.
        registry.eventManager->InvokeEvent(EventTypes::RemoteConfigFetchCompleted);
        co_await engine::Delay(kRemoteConfigSettleSeconds);
    } else {
        base::LogWarning("[MainManager] RemoteConfig was not ready in time; starting the game anyway.");
    }

    StartPhaseRows(registry, StartPhase::AfterRemoteConfig);
    engine::SceneManager::LoadSceneAsync(LevelManager::kLoaderScene, engine::LoadSceneMode::Additive);
}

}  // namespace Game::Scripts::Framework::Boot
