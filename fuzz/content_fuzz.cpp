// The game's authored content tables as a broken install or a careless hand may
// leave them: any text, read as each table the game reads from its content
// folder, gives that table or is refused with the project's own error naming
// the file, in bounded time and stack; never another exception, a crash or an
// allocation the text alone sizes.
//
// The text is parsed once as the content loader parses a file and handed to
// each table's reader through the loader's own wrapper; the readers that open
// their files themselves find it linked under their file's name.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/testing/TempFolder.h"
#include "engine/Engine.h"
#include "fuzz/FuzzCheck.h"
#include "game/battle/FieldExtrasPrefabs.h"
#include "game/battle/FieldPrefabs.h"
#include "game/battle/LevelGeneration.h"
#include "game/battle/TeamBoosterData.h"
#include "game/boot/GameAssets.h"
#include "game/framework/AudioManager.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/LevelLoader.h"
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
#include "game/liveops/IAPDatas.h"
#include "game/liveops/LocalizationContent.h"
#include "game/ui/PanelContent.h"
#include "game/ui/ShopPrefabs.h"
#include "game/ui/mainmenu/MainMenuContent.h"
#include "game/ui/mainmenu/MenuPanelContent.h"
#include "game/ui/tutorial/TutorialContent.h"
#include "platform/store/DesktopStoreService.h"

namespace {

namespace fs = std::filesystem;
namespace QR = Game::Scripts::QuarryRaiders;
using Json = nlohmann::ordered_json;

// One table: its file, and its reader as the game applies it to the parsed file.
struct Table {
    const char* name;
    std::function<void(const Json& doc, const fs::path& file)> read;
};

template <typename T>
Table DataTable(const char* name) {
    return {name, [](const Json& doc, const fs::path& file) {
                (void)::detail::ReadContent(doc, file, [](const Json& json) { return T::FromJson(json); });
            }};
}

template <typename F>
Table ContentFile(const char* name, F read) {
    return {name, [read](const Json& doc, const fs::path& file) { (void)::detail::ReadContent(doc, file, read); }};
}

// Every table read through the content loader's own wrapper (data tables,
// asset tables and the scenes' layouts alike).
const std::vector<Table>& Tables() {
    static const std::vector<Table> tables = {
        // The data manager's tables.
        DataTable<CharacterCardDataContainer>("character_cards.json"),
        DataTable<BoosterCardDataContainer>("booster_cards.json"),
        DataTable<InGameOfferCardDataContainer>("offer_cards.json"),
        DataTable<MinerDataContainer>("miners.json"),
        DataTable<SkillDataContainer>("skills.json"),
        DataTable<CharacterUpgradeDataContainer>("character_upgrades.json"),
        DataTable<CharacterInformationDataContainer>("characters.json"),
        DataTable<StatsDataContainer>("stats.json"),
        DataTable<SpriteDataContainer>("sprites.json"),
        DataTable<ThemeDataContainer>("themes.json"),
        DataTable<EnemyThemeSkinDataContainer>("enemy_theme_skins.json"),
        DataTable<SpeakingDataContainer>("speaking.json"),
        DataTable<BoosterDataContainer>("boosters.json"),
        DataTable<DailyRewardDataContainer>("daily_rewards.json"),
        DataTable<GeneralEconomyDataContainer>("economy.json"),
        DataTable<LevelListDataContainer>("level_list.json"),
        DataTable<DynamicDifficultyDataContainer>("dynamic_difficulty.json"),
        DataTable<OnBoardingDataContainer>("onboarding.json"),
        DataTable<RcKeyContainer>("rc_keys.json"),
        DataTable<AdjustDataContainer>("adjust.json"),
        DataTable<TowerDataContainer>("towers.json"),
        DataTable<PetDataContainer>("pets.json"),
        // The assets' tables (pools apart: see ContentFolder).
        DataTable<LevelManager>("level_manager.json"),
        DataTable<ScriptableAudio>("audio.json"),
        DataTable<IAPDatas>("iap.json"),
        DataTable<QR::Level::NewBalanceSystemLevel::LevelGenerationData>("level_generation.json"),
        DataTable<QR::Tutorial::TutorialContent>("tutorials.json"),
        // The scenes' layouts (the panels' table has a reader of its own: see ContentFolder).
        ContentFile("field.json", [](const Json& doc) { return QR::FieldLayout::FromJson(doc); }),
        ContentFile("field_extras.json", [](const Json& doc) { return QR::FieldExtrasLayout::FromJson(doc); }),
        ContentFile("shop.json", [](const Json& doc) { return QR::UI::ShopLayout::FromJson(doc); }),
        ContentFile("main_menu.json", [](const Json& doc) { return QR::UI::MainMenu::MainMenuContent::FromJson(doc); }),
        ContentFile("menu_panels.json", [](const Json& doc) { return QR::UI::MainMenu::MenuPanelContent::FromJson(doc); }),
        // As the battlefield reads the lane's team boosters.
        ContentFile("team_boosters.json",
                    [](const Json& doc) {
                        if (auto it = doc.find("blueTeamBoosterData"); it != doc.end())
                            (void)QR::FightSystem::TeamBoosterData::FromJson(*it);
                        if (auto it = doc.find("redTeamBoosterData"); it != doc.end())
                            (void)QR::FightSystem::TeamBoosterData::FromJson(*it);
                        return 0;
                    }),
    };
    return tables;
}

// The readers that open their files themselves, each reading the input as its
// file: the panels' table, the store's catalogue, the pools (which the assets
// read after the level and sound tables, small valid ones here so the pools are
// reached) and the language list with one language's texts.
struct ContentFolder {
    base::fixtures::TempFolder folder;
    fs::path dir{folder.Path()};
    fs::path input{dir / "input"};
    fs::path assetsDir{dir / "assets"};
    fs::path localizationDir{dir / "localization"};

    ContentFolder() {
        std::ofstream{input};
        fs::create_hard_link(input, dir / "panels.json");
        fs::create_hard_link(input, dir / "store_catalogue.json");
        fs::create_directories(assetsDir);
        std::ofstream{assetsDir / "level_manager.json"} << R"({"levelType": "Scene", "MainMenuScene": "Menu", "scenes": ["A"]})";
        std::ofstream{assetsDir / "audio.json"} << R"({"audioData": []})";
        fs::create_hard_link(input, assetsDir / "pools.json");
        fs::create_directories(localizationDir);
        fs::create_hard_link(input, localizationDir / "locales.json");
        fs::create_hard_link(input, localizationDir / "en.json");
    }

    // Written in place, so every link reads the new text.
    void Write(std::string_view text) const {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
};

// A read gives its table or refuses with the project's error naming the file
// (or, for the language list, its folder); any other exception stops the run.
void Check(const std::function<void()>& read, const fs::path& file) {
    try {
        read();
    } catch (const base::Exception& e) {
        FUZZ_CHECK(e.Message().find(file.string()) != std::string::npos);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
        FUZZ_CHECK(!"a refusal other than base::Exception");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Some readers log as the game would and look up the world's services.
    static engine::Engine world;
    static const ContentFolder content;
    const auto text = fuzz::Text(data, size);
    content.Write(text);

    // The text parsed once, as the content loader parses every file, then read as each table.
    std::optional<Json> doc;
    Check([&] { doc = ::detail::ReadJsonFile(content.input); }, content.input);
    if (doc) {
        for (const auto& table : Tables()) {
            const auto file = content.dir / table.name;
            Check([&] { table.read(*doc, file); }, file);
        }
    }
    Check([&] { (void)QR::UI::ShippedPanelContent(content.dir); }, content.dir / "panels.json");
    Check([&] { (void)platform::store::DesktopStoreService::LoadCatalogue(content.dir / "store_catalogue.json"); },
          content.dir / "store_catalogue.json");
    Check(
        [&] {
            Game::Scripts::Framework::Boot::GameAssets assets(world);
            assets.LoadContent(content.assetsDir);
        },
        content.assetsDir / "pools.json");
    Check([&] { (void)Game::Scripts::SDK::Localization::LoadLocalizationCatalog(content.localizationDir); },
          content.localizationDir);
    world.Logs().Clear();
    return 0;
}
