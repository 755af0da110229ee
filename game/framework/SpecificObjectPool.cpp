/*
 * Subscribes the pool to the level-load event; the registry and its event manager must exist
 * before Initialize runs.
 */
#include "game/framework/SpecificObjectPool.h"

#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"

void SpecificObjectPool::Initialize() {
    MainManager::Instance->eventManager->Register(EventTypes::LevelLoadCall,
                                                  EventHandler::Of<&SpecificObjectPool::ResetPool>(this), false);
}
