#pragma once
// The thin layer over the analytics and remote-configuration service: its
// dependency check (on the component's first frame; the answer is applied on
// the main thread), the readiness flag remote configuration waits for, and
// the three sends.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/framework/EventArgs.h"
#include "game/framework/GameEnums.h"
#include "platform/analytics/AnalyticsService.h"

namespace Game::Scripts::SDK {

class FirebaseManager : public engine::Component {
public:
    // False until the service's dependency check has succeeded.
    bool IsReady = false;
    // The service behind the sends; unset, the world's installed one.
    std::shared_ptr<platform::analytics::IAnalyticsService> service;

    void Initialize();
    void Start() override;

    // Handed to the service whether or not it is ready.
    void SendEvent(QuarryRaiders::FightSystem::FirebaseEventType type,
                   const std::vector<platform::analytics::Parameter>& parameters);
    void SendEvent(const std::string& name, const std::vector<platform::analytics::Parameter>& parameters);
    // Dropped while the service is not ready.
    void StringLogEvent(const std::string& name);
    void SetUserProperty(const std::string& name, const std::string& value);

private:
    engine::Routine CheckDependencies();
    std::shared_ptr<platform::analytics::IAnalyticsService> Service() const;
    void Ignore(const EventArgsPtr&) {}

    // The service kept after a successful check.
    std::shared_ptr<platform::analytics::IAnalyticsService> _app;
};

}  // namespace Game::Scripts::SDK
