// The character, upgrade and theme tables: values read from the preferences at call time.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "game/framework/ContentLoader.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/framework/data/ThemeDataContainer.h"

namespace FS = Game::Scripts::QuarryRaiders::FightSystem;
using FS::CharacterType;

// Ten levels make one stage here. Level 29 is stage 2 with progress 0.9, and the next upgrade
// reaches 30, so it evolves. From 30 on the stage stays at 3 and the progress at 1.
TEST(CharacterUpgradeDataTest, EvolveStagesAndPricesFollowTheStoredLevel) {
    engine::Engine engine;
    CharacterUpgradeData row;
    row.characterType = CharacterType::BlueArcher;
    row.purchaseValues = {10, 20, 30};
    struct Case {
        int level;
        int stage;
        float progress;
        bool evolvesNext;
        int price;
    };
    // The price follows the level until the list runs out: level 0 costs 10, while level 9 and
    // above pay the last of the three prices, 30.
    const Case cases[] = {{0, 0, 0.0f, false, 10}, {9, 0, 0.9f, true, 30},  {10, 1, 0.0f, false, 30},
                          {29, 2, 0.9f, true, 30}, {30, 3, 1.0f, false, 30}, {45, 3, 1.0f, false, 30}};
    for (const auto& c : cases) {
        // The row stores no level of its own. It reads the preference named after its character
        // type on each call, so writing the preference is enough to move it.
        engine::PlayerPrefs::SetInt("UpgradeLevelBlueArcher", c.level);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(row.GetEvolveLevel(), c.stage);
        EXPECT_NEAR(row.GetEvolveProgress(), c.progress, 1e-6);
        EXPECT_EQ(row.WillEvolveNextUpgrade(), c.evolvesNext);
        EXPECT_EQ(row.GetPurchaseValues(), c.price);
    }
    engine::PlayerPrefs::SetInt("UpgradeLevelBlueArcher", 4);
    // Level 4 adds 4 damage and 20 health, which is 1 and 5 per level.
    EXPECT_FLOAT_EQ(row.GetTotalAddDamage(), 4);
    EXPECT_EQ(row.GetTotalAddHealth(), 20);
    EXPECT_FLOAT_EQ(row.GetCriticalAddValue(5), 6);
    row.Upgrade();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UpgradeLevelBlueArcher"), 5);

    // With a stage length of 0 the row must stay at stage 0 and never announce an evolution,
    // although the stored level is 5 by now.
    row.evolveLevel = 0;
    EXPECT_EQ(row.GetEvolveLevel(), 0);
    EXPECT_FALSE(row.WillEvolveNextUpgrade());
    row.purchaseValues.clear();
    EXPECT_EQ(row.GetPurchaseValues(), 0);  // an empty price list is logged and costs nothing
    EXPECT_TRUE(engine.Logs().Contains(base::LogLevel::Error, "[CharacterUpgradeData] No purchase values"));
}

TEST(CharacterUpgradeDataTest, RedTypesShareTheEnemyRowAndSpritesClampToTheLast) {
    engine::Engine engine;
    CharacterUpgradeDataContainer c;
    c.characterEvolveSprites = {"s0", "s1"};
    // The enemy row has the type None, so its level is stored under "UpgradeLevelNone"; that one
    // value sets the level for the red types.
    c.baseUpgradeDataForEnemy.characterType = CharacterType::None;
    CharacterUpgradeData blue;
    blue.characterType = CharacterType::BlueMelee;
    c.characterUpgradeData.push_back(blue);
    // Compares addresses, to prove that the shared row itself is returned and not a copy.
    EXPECT_EQ(&c.GetCharacterUpgradeData(CharacterType::RedMelee), &c.baseUpgradeDataForEnemy);
    EXPECT_EQ(c.GetCharacterUpgradeData(CharacterType::RedMelee).GetUpgradeLevel(), 0);
    engine::PlayerPrefs::SetInt("UpgradeLevelNone", 2);
    EXPECT_EQ(c.GetCharacterUpgradeData(CharacterType::RedBoss1).GetUpgradeLevel(), 2);
    EXPECT_EQ(c.GetCharacterEvolveSprite(1), "s1");
    // Only two sprites exist, so stage 3 gets the one at index 1.
    EXPECT_EQ(c.GetCharacterEvolveSprite(3), "s1");
}

namespace {
// Counts the matching entries instead of asking whether one exists, so a message logged twice is
// noticed.
std::size_t ErrorsContaining(engine::Engine& engine, std::string_view text) {
    std::size_t n = 0;
    for (const auto& e : engine.Logs().Entries())
        if (e.level == base::LogLevel::Error && e.text.find(text) != std::string::npos) ++n;
    return n;
}
}  // namespace

// Empty authored lists answer with their fallback and are reported once, not on
// every read (the menus read prices, sprites and themes on every refresh).
TEST(BattleContentTest, EmptyAuthoredListsAreReportedOnce) {
    engine::Engine engine;
    CharacterUpgradeData row;
    CharacterUpgradeDataContainer upgrades;
    ThemeDataContainer themes;
    // Each round must give the fallback again, while the counts below allow one error per list
    // over all three rounds.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row.GetPurchaseValues(), 0);
        EXPECT_EQ(upgrades.GetCharacterEvolveSprite(i), "");
        EXPECT_EQ(themes.GetActiveTheme().themeIndex, 0);
        EXPECT_EQ(themes.GetThemeIndex(), 0);
    }
    EXPECT_EQ(ErrorsContaining(engine, "No purchase values"), 1u);
    EXPECT_EQ(ErrorsContaining(engine, "No evolve sprites"), 1u);
    EXPECT_EQ(ErrorsContaining(engine, "No themes authored"), 1u);
}

namespace {

// A world with three themes and a registry that holds just an event manager, which is what a theme
// win needs to pay its reward. The engine is declared first so that it exists before the registry
// object is created and is destroyed after the other members.
struct ThemeWorld {
    engine::Engine engine;
    engine::GameObject* registry = engine::GameObject::Create("Registry");
    ThemeDataContainer themes;
    std::vector<std::pair<int, int>> earned;  // currency, amount
    // The handler captures this, so a ThemeWorld must stay where it was constructed and must not
    // be copied.
    EventHandler recorder = EventHandler::Function([this](const EventArgsPtr& a) {
        auto& c = ArgsAs<CurrencyArgs>(a);
        earned.emplace_back(c.CurrencyId, c.ChangeValue);
    });
    ThemeWorld() {
        // Deactivated before MainManager is added, which keeps the registry from starting up
        // without its other managers.
        registry->SetActive(false);
        MainManager::Instance = registry->AddComponent<MainManager>();
        MainManager::Instance->eventManager = std::make_shared<EventManager>();
        // The event manager is initialized before the recorder registers with it.
        MainManager::Instance->eventManager->Initialize();
        MainManager::Instance->eventManager->Register(EventTypes::CurrencyEarned, recorder, false);
        for (int i = 0; i < 3; ++i) {
            ThemeData t;
            t.theme = static_cast<FS::Theme>(i);
            t.themeIndex = i;
            themes.themes.push_back(t);
        }
    }
    // Clears the static pointer, which would otherwise refer to an object of a destroyed world in
    // the next test.
    ~ThemeWorld() { MainManager::Instance = nullptr; }
    void Win(int times) {
        for (int i = 0; i < times; ++i) themes.ThemeLevelAdd();
    }
};

}  // namespace

TEST(ThemeDataContainerTest, WinsMoveThroughTheThemesAndACycleEndsWithGems) {
    ThemeWorld w;
    // A theme lasts 5 wins in the first cycle. After 4 wins the player is on the fifth level of
    // theme 0, hence "5/5", and one more win moves on to theme 1.
    w.Win(4);
    EXPECT_EQ(w.themes.GetActiveTheme().themeIndex, 0);
    EXPECT_EQ(w.themes.GetThemeProgressText(), "5/5");
    w.Win(1);
    EXPECT_EQ(w.themes.GetActiveTheme().themeIndex, 1);
    ASSERT_NE(w.themes.GetUnlockedCheckTheme(), nullptr);
    EXPECT_EQ(w.themes.GetUnlockedCheckTheme()->themeIndex, 1);
    // Once the reward is marked as claimed, there is no unlocked theme left to offer.
    engine::PlayerPrefs::SetInt(PrefKeys::ThemeUnlockRewardClaimed(1), 1);
    EXPECT_EQ(w.themes.GetUnlockedCheckTheme(), nullptr);
    // The counter is 5, the first level of theme 1, and the level being played counts: 1 / 5 =
    // 0.2.
    EXPECT_NEAR(w.themes.GetThemeProgressFloat(), 0.2f, 1e-6);

    // Three themes of 5 wins make a cycle of 15, so 5 + 9 = 14 wins must not pay anything yet.
    w.Win(9);  // counter 14: the last level of the cycle
    EXPECT_TRUE(w.earned.empty());
    w.Win(1);
    // Ending a cycle resets the counter, adds one completed cycle and clears the claimed mark, so
    // the unlock reward can be offered again.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::kThemeLevelCounter), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::kAllThemeCompleted), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::ThemeUnlockRewardClaimed(1)), 0);
    ASSERT_EQ(w.earned.size(), 2u);
    // The payments are checked in order: 400 of currency 1, then 65 of currency 2.
    EXPECT_EQ(w.earned[0], (std::pair{1, 100 + 100 * 3}));
    EXPECT_EQ(w.earned[1], (std::pair{2, 50 + 5 * 3}));

    // From now on every theme lasts 3 wins.
    EXPECT_EQ(w.themes.GetCycleLength(), 9);
    w.Win(3);
    EXPECT_EQ(w.themes.GetActiveTheme().themeIndex, 1);
    // This index keeps counting across cycles: theme 1 in the second cycle is 1 + 3 = 4, while the
    // active theme itself still has index 1.
    EXPECT_EQ(w.themes.GetThemeIndex(), 1 + 3);
}

TEST(ThemeDataContainerTest, ACounterBeyondTheCycleMeansTheLastThemeAndEndsOnTheNextWin) {
    ThemeWorld w;
    // 40 lies well past the cycle of 15, as a stored counter can when the themes have become
    // shorter or fewer.
    engine::PlayerPrefs::SetInt(PrefKeys::kThemeLevelCounter, 40);
    EXPECT_EQ(w.themes.GetActiveTheme().themeIndex, 2);
    EXPECT_FLOAT_EQ(w.themes.GetThemeProgressFloat(), 0);
    EXPECT_EQ(w.themes.GetThemeProgressText(), "5/5");
    // Indexes wrap around the three themes: 7 modulo 3 is 1.
    EXPECT_EQ(w.themes.GetThemeWithIndex(7).themeIndex, 1);
    w.Win(1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefKeys::kThemeLevelCounter), 0);
    // One payment per currency, so the surplus in the counter does not pay for further cycles.
    EXPECT_EQ(w.earned.size(), 2u);
}

TEST(BattleContentTest, ShippedTablesReadAndCoverEverySpawnableType) {
    engine::Engine engine;
    auto dir = detail::DefaultContentDir();
    auto characters = CharacterInformationDataContainer::FromJson(detail::ReadJsonFile(dir / "characters.json"));
    characters->Initialize();
    // Find returns null for a missing row, so one run reports every gap by name instead of
    // stopping at the first. A new spawnable type has to be added to this list to be covered.
    for (auto t : {CharacterType::Miner1, CharacterType::BlueMelee, CharacterType::BlueArcher, CharacterType::BlueWarrior,
                   CharacterType::BlueTank, CharacterType::BlueWizard, CharacterType::RedMelee, CharacterType::RedMelee2,
                   CharacterType::RedWarrior, CharacterType::RedWarrior2, CharacterType::RedTank, CharacterType::RedArcher,
                   CharacterType::RedWizard, CharacterType::RedBoss1, CharacterType::RedBoss2, CharacterType::RedBoss3,
                   CharacterType::RedBoss4})
        EXPECT_NE(characters->Find(t), nullptr) << base::EnumName(t);
    const auto& wizard = characters->GetCharacterInformation(CharacterType::BlueWizard);
    EXPECT_FALSE(wizard.meleeCharacter);
    EXPECT_EQ(wizard.projectileType, GameObjectPoolID::WizardProjectile);
    // None has no row, and asking for it throws instead of returning a default.
    EXPECT_THROW(characters->GetCharacterInformation(CharacterType::None), base::KeyNotFoundException);

    auto upgrades = CharacterUpgradeDataContainer::FromJson(detail::ReadJsonFile(dir / "character_upgrades.json"));
    EXPECT_FALSE(upgrades->GetCharacterUpgradeData(CharacterType::BlueWizard).purchaseValues.empty());
    auto themes = ThemeDataContainer::FromJson(detail::ReadJsonFile(dir / "themes.json"));
    // The shipped table has four themes, unlike the three in ThemeWorld; this count has to change
    // along with the file.
    EXPECT_EQ(themes->themes.size(), 4u);
}
