#pragma once
// One operation per game happening, each reported to analytics.
// Starts with the registry; the service work joins it later.
#include "engine/Component.h"

namespace Game::Scripts::SDK {

class AnalyticsManager : public engine::Component {
public:
    void Initialize();
    void LevelFail(int, int, int) {}
    void LevelSuccess(int) {}
};

}  // namespace Game::Scripts::SDK
