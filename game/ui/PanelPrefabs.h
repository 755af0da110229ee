#pragma once
// The panels of this folder as the scenes are built with them: the reward
// show (an overlay of the manager scene) and the level's between-wave and
// result panels. Every button a player presses is an engine::Button below the
// returned roots; every panel starts hidden.
#include "engine/GameObject.h"

namespace Game::Scripts::QuarryRaiders::UI {

struct PanelContent;
struct LevelPanels;
namespace MainMenu {
class RewardShowPanel;
}

// The overlay under `parent`, with `content.rewardShowSlots` item views and target points.
MainMenu::RewardShowPanel* BuildRewardShowPanel(engine::Transform* parent, const PanelContent& content);

// The wave-end cards, the chest offer, the ad break, the pause panel, the
// unlock card and the two result panels under `root`, into `panels`, wired to
// one another; the level's own managers are handed over by the scene builder.
void BuildBetweenWaveAndResultPanels(engine::Transform* root, LevelPanels& panels, const PanelContent& content);

}  // namespace Game::Scripts::QuarryRaiders::UI
