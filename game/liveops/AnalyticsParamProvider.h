#pragma once
// Builds the parameter lists of the typed analytics events.
#include "engine/Component.h"

namespace Game::Scripts::SDK {

class AnalyticsParamProvider : public engine::Component {};

}  // namespace Game::Scripts::SDK
