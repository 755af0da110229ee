#pragma once
// How game code uses the backend facade: listens to the login and profile
// events and, in one sample routine, calls each game-side service once. A
// usage example: no scene holds it.
#include "base/Task.h"
#include "engine/GameObject.h"
#include "sdk/core/services/AuthService.h"
#include "sdk/core/services/ProfileService.h"

namespace Tavro::Api::Samples {

class SampleTavroApi : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    base::Task<void> SampleMethods();

private:
    void HandleAuthenticated();
    void OnProfileUpdated(const std::shared_ptr<Core::Services::ProfileService::ProfileModel>& profile);

    Core::Services::AuthService::Handler _authenticated;
    Core::Services::ProfileService::Handler _profileUpdated;
};

}  // namespace Tavro::Api::Samples
