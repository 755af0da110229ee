#pragma once
// The in-level offer controller, for the files of the level's panels that
// reach it through this header; it lives in game/ui/InGameOfferPanelController.h.
// The level's tutorial overlay is in game/ui/tutorial/InGameTutorialManager.h.
#include "engine/Component.h"
#include "game/battle/LevelViews.h"
#include "game/framework/GameEnums.h"
#include "game/ui/InGameOfferPanelController.h"
