#pragma once
// The in-level offer controller, for the includers that know it from here; it
// is in game/ui/InGameOfferPanelController.h.
#include "engine/Component.h"
#include "game/battle/LevelViews.h"
#include "game/framework/GameEnums.h"
#include "game/ui/InGameOfferPanelController.h"
