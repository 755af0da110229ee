/*
 * Checks the analytics service's dependencies when the component starts, then sets the readiness
 * flag and logs a login event. Every send looks the service up again, so a newly assigned one is
 * used from the next send on. SendEvent passes events on even before the check has succeeded,
 * while StringLogEvent and SetUserProperty drop theirs until then.
 */
#include "game/liveops/FirebaseManager.h"

#include "base/Log.h"
#include "game/framework/MainManager.h"

namespace Game::Scripts::SDK {

using platform::analytics::DependencyStatus;

std::shared_ptr<platform::analytics::IAnalyticsService> FirebaseManager::Service() const {
    return service ? service : platform::analytics::DefaultService();
}

void FirebaseManager::Initialize() {
    auto& bus = *MainManager::Instance->eventManager;
    // The handler has an empty body, so these level events send nothing to analytics from here.
    for (auto type : {EventTypes::LevelStart, EventTypes::LevelFail, EventTypes::LevelSuccess})
        bus.Register(type, EventHandler::Of<&FirebaseManager::Ignore>(this), false);
}

void FirebaseManager::Start() { StartCoroutine(CheckDependencies()); }

engine::Routine FirebaseManager::CheckDependencies() {
    // Fetched once, so the service that passed the check is the one kept and given the login
    // event, even if the field changes during the wait.
    auto svc = Service();
    if (!svc) {
        base::LogError("[FirebaseManager] No analytics service is installed; analytics stays off.");
        co_return;
    }
    auto check = svc->CheckAndFixDependenciesAsync();
    // The answer may come on a worker thread; the routine resumes on the main thread.
    DependencyStatus status = co_await check;
    if (status == DependencyStatus::Available) {
        _app = svc;
        base::LogInfo("[FirebaseManager] Firebase is ready.");
        IsReady = true;
        svc->LogEvent(platform::analytics::kLoginEvent, {});
    } else {
        IsReady = false;
        base::LogError(std::string("[FirebaseManager] Could not resolve all Firebase dependencies: ") +
                       platform::remoteconfig::DependencyStatusName(status));
    }
}

void FirebaseManager::SendEvent(QuarryRaiders::FightSystem::FirebaseEventType type,
                                const std::vector<platform::analytics::Parameter>& parameters) {
    // The enumerator's name becomes the event name, so renaming an enumerator changes what
    // analytics receives.
    SendEvent(base::EnumName(type), parameters);
}

void FirebaseManager::SendEvent(const std::string& name, const std::vector<platform::analytics::Parameter>& parameters) {
    if (auto svc = Service()) svc->LogEvent(name, parameters);
}

void FirebaseManager::StringLogEvent(const std::string& name) {
    if (!IsReady) return;
    if (auto svc = Service()) svc->LogEvent(name, {});
}

void FirebaseManager::SetUserProperty(const std::string& name, const std::string& value) {
    if (!IsReady) return;
    if (auto svc = Service()) svc->SetUserProperty(name, value);
}

}  // namespace Game::Scripts::SDK
