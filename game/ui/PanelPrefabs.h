#pragma once
// The panels of this folder as the scenes are built with them: the reward
// show (an overlay of the manager scene) and the level's between-wave and
// result panels. Every button a player presses is an engine::Button below the
// returned roots; every panel starts hidden.
#include "engine/GameObject.h"

namespace Game::Scripts::QuarryRaiders::UI {

struct PanelContent;
namespace MainMenu {
class RewardShowPanel;
}

// The overlay under `parent`, with `content.rewardShowSlots` item views and target points.
MainMenu::RewardShowPanel* BuildRewardShowPanel(engine::Transform* parent, const PanelContent& content);

}  // namespace Game::Scripts::QuarryRaiders::UI
