#pragma once
// The few shapes every user-interface builder of this folder makes: plain
// objects, texts, buttons a player taps, and panels that start hidden with
// the canvas group their fades drive.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"

namespace Game::Scripts::QuarryRaiders::UI::prefab {

inline engine::GameObject* Make(const std::string& name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent);
}

inline engine::Text* MakeText(const std::string& name, engine::Transform* parent) {
    return Make(name, parent)->AddComponent<engine::Text>();
}

inline engine::Button* MakeButton(const std::string& name, engine::Transform* parent) {
    auto* object = Make(name, parent);
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

// A panel object: hidden, with the canvas group its fades drive.
template <typename T>
T* MakePanel(const std::string& name, engine::Transform* parent) {
    auto* object = Make(name, parent);
    auto* group = object->AddComponent<engine::CanvasGroup>();
    group->alpha(0.0f);
    auto* panel = object->AddComponent<T>();
    panel->canvasGroup = group;
    object->SetActive(false);
    return panel;
}

}  // namespace Game::Scripts::QuarryRaiders::UI::prefab
