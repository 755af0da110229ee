#pragma once
// Starts the social service and reports the app's activation to it.
#include <memory>

#include "engine/Component.h"
#include "platform/social/SocialService.h"

namespace Game::Scripts::SDK {

class FacebookManager : public engine::Component {
public:
    // Unset: the world's installed social service.
    std::shared_ptr<platform::social::ISocialService> service;

    void Initialize();
    void InitCallback();

private:
    std::shared_ptr<platform::social::ISocialService> _service;
};

}  // namespace Game::Scripts::SDK
