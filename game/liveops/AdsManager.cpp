#include "game/liveops/AdsManager.h"

#include "base/Log.h"

void AdsManager::Initialize() {
    base::LogInfo("[AdsManager] Initialize");
}
