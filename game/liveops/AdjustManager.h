#pragma once
// Drives the install-attribution service; its start also starts the backend client.
#include "engine/Component.h"

class RemoteConfigManager;

namespace Game::Scripts::SDK {

class FirebaseManager;

class AdjustManager : public engine::Component {
public:
    void Initialize(RemoteConfigManager* remoteConfigManager, FirebaseManager* firebaseManager);

private:
    RemoteConfigManager* _remoteConfigManager = nullptr;
    FirebaseManager* _firebaseManager = nullptr;
};

}  // namespace Game::Scripts::SDK
