#pragma once
// The thin layer over the analytics and remote-configuration service.
// Starts with the registry; the service work joins it later.
#include "engine/Component.h"

namespace Game::Scripts::SDK {

class FirebaseManager : public engine::Component {
public:
    void Initialize();
    // False until the service's dependency check has succeeded.
    bool IsReady = false;

};

}  // namespace Game::Scripts::SDK
