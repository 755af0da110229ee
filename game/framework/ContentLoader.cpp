/*
 * Fills the containers of a DataManager, one JSON table each. LoadInto hands every slot and file
 * name to LoadTable, which reads the file through ReadJsonFile and builds the container with
 * FromJson. An empty folder path turns the same list into a way to make empty tables, so filling
 * and loading cannot drift apart.
 */
#include "game/framework/ContentLoader.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/Errors.h"
#include "base/Json.h"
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
    // Binary mode hands the parser the file's bytes with no newline translation.
    std::ifstream in(file, std::ios::binary);
    // LoadTable has already dealt with missing files, so from there this means a file that exists
    // but cannot be opened.
    if (!in) throw base::IOException("[ContentLoader] Cannot open " + file.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return base::ParseJson(buffer.str());
    } catch (const base::FormatException& e) {
        // Same exception type, with the path put in front, since the parser sees only text and
        // cannot name the file.
        throw base::FormatException("[ContentLoader] " + file.string() + ": " + e.Message());
    }
}

// The braces make an empty path, which LoadTable answers with an empty table before it touches the
// disk or logs anything.
void FillEmpty(DataManager& data) { LoadInto(data, {}); }

// A slot is replaced only after its file has been read. If skills.json fails, the four containers
// before it are already new, and the skill container and those after it keep what they had.
void LoadInto(DataManager& d, const std::filesystem::path& dir) {
    LoadTable(d.characterCardDataContainer, dir, "character_cards.json");
    LoadTable(d.boosterCardDataContainer, dir, "booster_cards.json");
    LoadTable(d.inGameOfferCardDataContainer, dir, "offer_cards.json");
    LoadTable(d.minerDataContainer, dir, "miners.json");
    LoadTable(d.skillDataContainer, dir, "skills.json");
    LoadTable(d.characterUpgradeDataContainer, dir, "character_upgrades.json");
    LoadTable(d.characterInformationDataContainer, dir, "characters.json");
    LoadTable(d.statsDataContainer, dir, "stats.json");
    LoadTable(d.spriteDataContainer, dir, "sprites.json");
    LoadTable(d.themeDataContainer, dir, "themes.json");
    LoadTable(d.enemyThemeSkinDataContainer, dir, "enemy_theme_skins.json");
    LoadTable(d.speakingDataContainer, dir, "speaking.json");
    LoadTable(d.boosterDataContainer, dir, "boosters.json");
    LoadTable(d.dailyRewardDataContainer, dir, "daily_rewards.json");
    LoadTable(d.generalEconomyDataContainer, dir, "economy.json");
    LoadTable(d.levelListDataContainer, dir, "level_list.json");
    LoadTable(d.dynamicDifficultyDataContainer, dir, "dynamic_difficulty.json");
    LoadTable(d.onBoardingDataContainer, dir, "onboarding.json");
    LoadTable(d.rcKeyContainer, dir, "rc_keys.json");
    LoadTable(d.adjustDataContainer, dir, "adjust.json");
    LoadTable(d.towerDataContainer, dir, "towers.json");
    LoadTable(d.petDataContainer, dir, "pets.json");
}

std::filesystem::path DefaultContentDir() {
    // A variable set to nothing counts as unset; as an empty path it would make every table empty
    // without a log line.
    if (const char* env = std::getenv("QUARRY_CONTENTDIR"); env && *env) return env;
    return QUARRY_CONTENT_DIR;
}

}  // namespace detail
