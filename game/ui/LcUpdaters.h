#pragma once
// Two texts that localize themselves when their scene starts and again on
// every LocalizationLanguageUpdate: the discount badge and the level line.
#include "engine/Component.h"
#include "engine/ui/Widgets.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::SDK::Localization {

class LcDiscountUpdater : public engine::Component, public IInitializable {
public:
    engine::Text* targetText = nullptr;

    void Initialize() override;
    // "discount" in the selected language; a table that still says DISCOUNT shows OFF.
    void UpdateText(const EventArgsPtr& args = nullptr);
};

class LcUpdaterLevelText : public engine::Component, public IInitializable {
public:
    engine::Text* levelText = nullptr;

    void Initialize() override;
    // The localized "Level", a blank and the level the player is on (stored "Level" + 1).
    void UpdateText(const EventArgsPtr& args = nullptr);
};

}  // namespace Game::Scripts::SDK::Localization
