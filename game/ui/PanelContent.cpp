/*
 * Turns a JSON document into panel values in three layers: ShippedPanelContent reads the file and
 * puts its path on errors, FromJson checks the document, and two helpers handle one section or one
 * reward at a time. Absent or null sections and rewards keep their defaults, while one that is
 * present but not an object ends the load with a FormatException.
 */
#include "game/ui/PanelContent.h"

#include "base/Errors.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/data/JsonRead.h"

namespace Game::Scripts::QuarryRaiders::UI {

namespace {

// The returned reference points into doc or at the static empty object, so doc must outlive it.
const nlohmann::ordered_json& Section(const nlohmann::ordered_json& doc, const char* name) {
    static const nlohmann::ordered_json kEmpty = nlohmann::ordered_json::object();
    auto it = doc.find(name);
    if (it == doc.end() || it->is_null()) return kEmpty;
    if (!it->is_object()) throw base::FormatException(std::string(name) + " is not an object");
    return *it;
}

void ReadReward(const nlohmann::ordered_json& section, const char* name, RewardData& out) {
    auto it = section.find(name);
    if (it == section.end() || it->is_null()) return;
    if (!it->is_object()) throw base::FormatException(std::string(name) + " is not an object");
    out = DailyRewardDataContainer::RewardDataFromJson(*it);
}

}  // namespace

std::shared_ptr<const engine::SkeletonData> PanelContent::DefaultChestSkeleton() {
    static const auto data = [] {
        auto d = std::make_shared<engine::SkeletonData>();
        d->name = "OfferChest";
        d->AddAnimation({"ChestFalling", 1.1f, false, {}});
        return d;
    }();
    return data;
}

PanelContent PanelContent::FromJson(const nlohmann::ordered_json& doc) {
    if (!doc.is_object()) throw base::FormatException("the document is not an object");
    PanelContent c;
    try {
        const auto& show = Section(doc, "rewardShow");
        ::detail::Read(show, "itemSlots", c.rewardShowSlots);
        // The count decides how many item views the reward show builds: 0 passes and builds none,
        // 16 passes, 17 throws.
        if (c.rewardShowSlots < 0 || c.rewardShowSlots > 16)
            throw base::FormatException("rewardShow.itemSlots must be between 0 and 16");
        ReadReward(show, "twoGemReward", c.twoGemReward);
        ReadReward(show, "testRewardData", c.testRewardData);
        ReadReward(Section(doc, "winPanel"), "rewardData", c.winRewardData);
        const auto& lose = Section(doc, "losePanel");
        ReadReward(lose, "rewardData", c.loseRewardData);
        ReadReward(lose, "rewardData2", c.loseRewardData2);
        // The skeleton reader is given a plain nlohmann::json, so the ordered value goes through
        // text to change type. An absent or null key leaves the default chest.
        if (auto it = doc.find("chestSkeleton"); it != doc.end() && !it->is_null())
            c.chestSkeleton = engine::SkeletonData::FromJson(nlohmann::json::parse(it->dump()));
    } catch (const nlohmann::json::exception& e) {
        // Turns the library's own error into the exception type that the header promises.
        throw base::FormatException(e.what());
    }
    return c;
}

PanelContent ShippedPanelContent(const std::filesystem::path& contentDir) {
    const auto file = contentDir / "panels.json";
    try {
        return PanelContent::FromJson(::detail::ReadJsonFile(file));
    } catch (const base::Exception& e) {
        throw base::FormatException("[PanelContent] " + file.string() + ": " + e.Message());
    }
}

}  // namespace Game::Scripts::QuarryRaiders::UI
