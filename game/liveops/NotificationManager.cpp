#include "game/liveops/NotificationManager.h"

#include "base/Log.h"

void NotificationManager::Initialize() {
    base::LogInfo("[NotificationManager] Initialize");
}
