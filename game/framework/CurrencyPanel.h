#pragma once
// A counter of one currency; refreshes and punches on every CurrencyUpdate of its id.
#include <cstdint>

#include "engine/Component.h"
#include "engine/ui/Widgets.h"
#include "game/framework/EventArgs.h"
#include "game/framework/IInitializable.h"

class PunchAnim;

class CurrencyPanel : public engine::Component, public IInitializable {
public:
    std::int32_t CurrencyID = 0;
    engine::Text* CurrencyText = nullptr;
    ::PunchAnim* PunchAnim = nullptr;
    bool outoUnregister = false;
    bool getSprite = true;

    void Initialize() override;
    void UpdateCurrency(const EventArgsPtr& args);
    // A panel authored without auto-unregister in a content scene would leave the
    // bus calling a destroyed object.
    void OnDestroy() override;

private:
    bool _subscribed = false;
};
