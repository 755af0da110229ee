#pragma once
// A red dot of the main menu: its object is shown exactly while Waiting()
// holds, checked when the menu starts and again on every UpdateMmIndicator.
#include "engine/Component.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::QuarryRaiders::UI {

class MenuIndicator : public engine::Component, public IInitializable {
public:
    void Initialize() override;
    void UpdateIndicator(const EventArgsPtr&) { UpdateIndicatorAction(); }
    void UpdateIndicatorAction();

protected:
    virtual bool Waiting() const = 0;
};

}  // namespace Game::Scripts::QuarryRaiders::UI
