#pragma once
// Starts the social service and reports the app activation.
// Starts with the registry; the service work joins it later.
#include "engine/Component.h"

namespace Game::Scripts::SDK {

class FacebookManager : public engine::Component {
public:
    void Initialize();
};

}  // namespace Game::Scripts::SDK
