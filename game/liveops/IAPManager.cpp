#include "game/liveops/IAPManager.h"

#include "base/Log.h"

void IAPManager::Initialize() {
    base::LogInfo("[IAPManager] Initialize");
}
