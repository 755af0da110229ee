#pragma once
// One operation per game happening, each reported to analytics.
// Starts with the registry; the service work joins it later.
#include "engine/Component.h"

namespace Game::Scripts::SDK {

class AnalyticsManager : public engine::Component {
public:
    void Initialize();
};

}  // namespace Game::Scripts::SDK
