#pragma once
// Authored values of the in-level and overlay panels (content/panels.json):
// the reward lists whose items choose the reward show's bursts and fly-outs,
// the number of item slots the reward show has, and the falling chest's clips.
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonData.h"
#include "game/framework/data/DailyRewardDataContainer.h"

namespace Game::Scripts::QuarryRaiders::UI {

struct PanelContent {
    int rewardShowSlots = 3;
    RewardData twoGemReward;
    RewardData testRewardData;
    RewardData winRewardData;
    RewardData loseRewardData;   // shown when no purple gem was won
    RewardData loseRewardData2;  // shown when purple gems were won
    // The chest's clips, "ChestFalling" among them; a one-clip chest by default.
    std::shared_ptr<const engine::SkeletonData> chestSkeleton = DefaultChestSkeleton();

    static std::shared_ptr<const engine::SkeletonData> DefaultChestSkeleton();

    // Throws base::FormatException on a malformed document.
    static PanelContent FromJson(const nlohmann::ordered_json& doc);
};

// content/panels.json of `contentDir`; the failure names the file.
PanelContent ShippedPanelContent(const std::filesystem::path& contentDir);

}  // namespace Game::Scripts::QuarryRaiders::UI
