/*
 * Activates the app on the social service, at once if the service is already initialized and
 * otherwise when its start calls back.
 */
#include "game/liveops/FacebookManager.h"

#include "base/Log.h"

namespace Game::Scripts::SDK {

void FacebookManager::Initialize() {
    _service = service ? service : platform::social::DefaultService();
    if (!_service) {
        base::LogError("[FacebookManager] No social service is installed.");
        return;
    }
    if (_service->IsInitialized()) {
        _service->ActivateApp();
        return;
    }
    // The callback can arrive after this component is destroyed; the reference then tests false.
    engine::Ref<FacebookManager> self(this);
    _service->Init([self] { if (self) self->InitCallback(); }, [](bool) {});
}

void FacebookManager::InitCallback() {
    if (_service && _service->IsInitialized()) _service->ActivateApp();
}

}  // namespace Game::Scripts::SDK
