#include "game/framework/ContentLoader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/Errors.h"
#include "base/Log.h"
#include "game/framework/DataManager.h"
#include "game/framework/data/AdjustDataContainer.h"
#include "game/framework/data/BoosterCardDataContainer.h"
#include "game/framework/data/BoosterDataContainer.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/framework/data/DailyRewardDataContainer.h"
#include "game/framework/data/EnemyThemeSkinDataContainer.h"
#include "game/framework/data/GeneralEconomyDataContainer.h"
#include "game/framework/data/InGameOfferCardDataContainer.h"
#include "game/framework/data/LevelListDataContainer.h"
#include "game/framework/data/MinerDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/framework/data/PetDataContainer.h"
#include "game/framework/data/RcKeyContainer.h"
#include "game/framework/data/SkillDataContainer.h"
#include "game/framework/data/SpeakingDataContainer.h"
#include "game/framework/data/SpriteDataContainer.h"
#include "game/framework/data/StatsDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"
#include "game/framework/data/TowerDataContainer.h"

namespace detail {

nlohmann::ordered_json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw base::IOException("[ContentLoader] Cannot open " + file.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return nlohmann::ordered_json::parse(buffer.str());
    } catch (const nlohmann::json::exception& e) {
        throw base::FormatException("[ContentLoader] " + file.string() + ": " + e.what());
    }
}

namespace {

template <typename T>
void Load(std::shared_ptr<T>& slot, const std::filesystem::path& dir, const char* name) {
    if (dir.empty()) {
        slot = T::FromJson(nlohmann::ordered_json::object());
        return;
    }
    const auto file = dir / name;
    if (!std::filesystem::exists(file)) {
        base::LogError("[ContentLoader] Missing content file: " + file.string());
        slot = T::FromJson(nlohmann::ordered_json::object());
        return;
    }
    const auto json = ReadJsonFile(file);
    try {
        slot = T::FromJson(json);
    } catch (const base::Exception& e) {
        throw base::FormatException("[ContentLoader] " + file.string() + ": " + e.Message());
    } catch (const nlohmann::json::exception& e) {
        throw base::FormatException("[ContentLoader] " + file.string() + ": " + e.what());
    }
}

}  // namespace

void FillEmpty(DataManager& data) { LoadInto(data, {}); }

void LoadInto(DataManager& d, const std::filesystem::path& dir) {
    Load(d.characterCardDataContainer, dir, "character_cards.json");
    Load(d.boosterCardDataContainer, dir, "booster_cards.json");
    Load(d.inGameOfferCardDataContainer, dir, "offer_cards.json");
    Load(d.minerDataContainer, dir, "miners.json");
    Load(d.skillDataContainer, dir, "skills.json");
    Load(d.characterUpgradeDataContainer, dir, "character_upgrades.json");
    Load(d.characterInformationDataContainer, dir, "characters.json");
    Load(d.statsDataContainer, dir, "stats.json");
    Load(d.spriteDataContainer, dir, "sprites.json");
    Load(d.themeDataContainer, dir, "themes.json");
    Load(d.enemyThemeSkinDataContainer, dir, "enemy_theme_skins.json");
    Load(d.speakingDataContainer, dir, "speaking.json");
    Load(d.boosterDataContainer, dir, "boosters.json");
    Load(d.dailyRewardDataContainer, dir, "daily_rewards.json");
    Load(d.generalEconomyDataContainer, dir, "economy.json");
    Load(d.levelListDataContainer, dir, "level_list.json");
    Load(d.dynamicDifficultyDataContainer, dir, "dynamic_difficulty.json");
    Load(d.onBoardingDataContainer, dir, "onboarding.json");
    Load(d.rcKeyContainer, dir, "rc_keys.json");
    Load(d.adjustDataContainer, dir, "adjust.json");
    Load(d.towerDataContainer, dir, "towers.json");
    Load(d.petDataContainer, dir, "pets.json");
}

std::filesystem::path DefaultContentDir() {
    if (const char* env = std::getenv("QUARRY_CONTENTDIR"); env && *env) return env;
    for (std::filesystem::path p : {std::filesystem::path("content"), std::filesystem::path("../content")})
        if (std::filesystem::is_directory(p)) return p;
    if (const char* src = std::getenv("QUARRY_SOURCE_DIR"); src && *src) return std::filesystem::path(src) / "content";
#ifdef QUARRY_SOURCE_DIR_DEFAULT
    return std::filesystem::path(QUARRY_SOURCE_DIR_DEFAULT) / "content";
#else
    return "content";
#endif
}

}  // namespace detail
