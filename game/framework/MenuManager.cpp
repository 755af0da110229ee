/*
 * Answers the scene load events on the bus by showing and hiding the loading panel, and starts the
 * components below it once its own handlers are registered.
 */
#include "game/framework/MenuManager.h"

#include "game/framework/EventManager.h"
#include "game/framework/IInitializable.h"
#include "game/framework/LoadingPanel.h"
#include "game/framework/MainManager.h"

void MenuManager::Initialize() {
    if (isInitialized) return;
    // Set before the work, so a call made from a child's Initialize returns and no handler
    // registers twice.
    isInitialized = true;

    auto& bus = *MainManager::Instance->eventManager;
    bus.Register(EventTypes::LoadSceneStart, EventHandler::Of<&MenuManager::LoadingStart>(this), false);
    bus.Register(EventTypes::LoadSceneFinish, EventHandler::Of<&MenuManager::LoadingFinish>(this), false);
    bus.Register(EventTypes::LevelLoaded, EventHandler::Of<&MenuManager::LevelLoaded>(this), false);

    ChildrenIInitialize();
}

void MenuManager::ChildrenIInitialize() {
    for (auto* initializable : GetComponentsInChildren<IInitializable>(true)) initializable->Initialize();
}

void MenuManager::LoadingStart(const EventArgsPtr&) { loadingPanel->Appear(nullptr); }

void MenuManager::LoadingFinish(const EventArgsPtr&) { loadingPanel->Disappear(); }

void MenuManager::LevelLoaded(const EventArgsPtr&) {}
