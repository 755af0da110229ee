#pragma once
// Covers the screen while a purchase is in progress. Fades on unscaled time,
// so it works while play is frozen.
#include "game/framework/IInitializable.h"
#include "game/framework/PanelManager.h"

class ProgressWaitPanel : public PanelManager, public IInitializable {
public:
    void Initialize() override { PanelManager::Initialize(); }
    // From a hidden panel the fade starts at alpha 0.
    void Appear(const EventArgsPtr& args = nullptr) override;
    void OpenPanel(bool status);
};
