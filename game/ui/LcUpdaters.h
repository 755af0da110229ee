#pragma once
// Two texts that localize themselves when their scene starts and again on
// every LocalizationLanguageUpdate: the discount badge and the level line.
#include "engine/Component.h"
#include "engine/ui/Widgets.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

namespace Game::Scripts::SDK::Localization {

// What both share: the start subscribes UpdateText to language changes (with
// auto-unregister, as content-scene objects do) and runs it once.
class LcUpdater : public engine::Component, public IInitializable {
public:
    void Initialize() override;
    virtual void UpdateText() = 0;

private:
    void OnLanguageUpdate(const EventArgsPtr&) { UpdateText(); }
};

class LcDiscountUpdater : public LcUpdater {
public:
    engine::Text* targetText = nullptr;

    // "discount" in the selected language; a table that still says DISCOUNT shows OFF.
    void UpdateText() override;
};

class LcUpdaterLevelText : public LcUpdater {
public:
    engine::Text* levelText = nullptr;

    // The localized "Level", a blank and the level the player is on (stored "Level" + 1).
    void UpdateText() override;
};

}  // namespace Game::Scripts::SDK::Localization
