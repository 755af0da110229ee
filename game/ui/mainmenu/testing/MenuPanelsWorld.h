/*
 * Assembles a working main menu in one constructor, in an order its parts depend on: the bus
 * observer and data tables first, then the live-ops world and localization, then the managers, and
 * last the bar and panels wired together. Tests then drive the menu through the public pointers
 * and read results from preferences, panels and the recorded bus. The content passed in sets what
 * the panels offer, while FillTables supplies the rows behind it, so the hero types in the two
 * have to agree.
 */
#pragma once
// Test support: the main menu's selling panels over small authored tables, a
// navigation bar whose shop and home buttons open stand-in panels, the
// currency manager (so CurrencySpent takes from the balances), the reward
// controller, the notification manager over the scripted device clock, and
// localization with the menu's words. Every raise of the bus is recorded.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "game/battle/RewardController.h"
#include "game/framework/LevelInitializableCheck.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/CharacterInformationDataContainer.h"
#include "game/framework/data/CharacterUpgradeDataContainer.h"
#include "game/framework/data/DailyRewardDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/framework/data/PetDataContainer.h"
#include "game/framework/data/SpriteDataContainer.h"
#include "game/framework/data/StatsDataContainer.h"
#include "game/framework/data/TowerDataContainer.h"
#include "game/framework/testing/BusRecord.h"
#include "game/liveops/NotificationManager.h"
#include "game/liveops/testing/LiveOpsWorld.h"
#include "game/liveops/testing/LocalizationTesting.h"
#include "game/ui/UiPrefabs.h"
#include "game/ui/mainmenu/MainMenuDeckPanel.h"
#include "game/ui/mainmenu/MainMenuPrefabs.h"
#include "game/ui/mainmenu/MenuPanelContent.h"
#include "game/ui/mainmenu/MenuPanelPrefabs.h"
#include "game/ui/mainmenu/MmNavBar.h"

namespace Game::Scripts::QuarryRaiders::UI::MainMenu::fixtures {

namespace FS = Game::Scripts::QuarryRaiders::FightSystem;

// Stats: two groups; the first has lines of 2, 1 and 1 buttons and a big button adding Lucky 1 and Cards 2.
inline MenuPanelContent SmallMenuContent() {
    MenuPanelContent c;
    c.dailyClaimMinutes = 60;
    // Each hero listed here has a row in the card, information and upgrade tables of FillTables; a
    // new one needs all three.
    c.heroButtons = {FS::CharacterType::Miner1, FS::CharacterType::BlueMelee, FS::CharacterType::BlueArcher};
    c.heroDefaultButton = 1;
    StatsGroupContent first;
    first.lines[0] = {{FS::StatsType::Damage, 2, 50}, {FS::StatsType::Damage, 3, 60}};
    first.lines[1] = {{FS::StatsType::Health, 5, 50}};
    first.lines[2] = {{FS::StatsType::Armor, 1, 40}};
    // The two lists pair up by position: Lucky with 1, Cards with 2.
    first.big = {{FS::StatsType::Lucky, FS::StatsType::Cards}, {1, 2}, 100};
    StatsGroupContent second;
    // Taken by reference so that the assignment reaches the group's own lines. Each one gets the
    // same single button.
    for (auto& line : second.lines) line = {{FS::StatsType::MinerSpeed, 1, 80}};
    second.big = {{FS::StatsType::Damage}, {10}, 200};
    c.statsGroups = {first, second};
    return c;
}

class MenuPanelsWorld {
public:
    // A temporary passed as content, the default included, lives until construction ends; the
    // class keeps no reference to it.
    explicit MenuPanelsWorld(const MenuPanelContent& content = SmallMenuContent())
        : l10n(SDK::Localization::fixtures::Install({{"Level", "Level"}, {"FREE", "FREE"}, {"UnlockTo", "Unlocks at"},
                                                     {"Crack", "Crack"}, {"Day", "Day"}, {"Pet1Name", "Ember"},
                                                     {"Pet1NamePanel", "Ember hatched!"}, {"BlueMelee", "Footman"},
                                                     {"DailyReady", "Ready"}, {"DailyDesc", "Claim it"}})) {
        // Hooked up before anything starts, so raises made during start-up are recorded as well. A
        // test that counts an event gets those too.
        w.t.registry->eventManager->raiseObserver = bus.Observer();
        // The rows must be in place before the world starts and the panels are built over them.
        FillTables();
        w.Start();
        l10n.Start(*w.t.world);
        rewards = engine::GameObject::Create("Rewards")->AddComponent<RewardController>();
        w.t.registry->rewardController = rewards;
        notifications = engine::GameObject::Create("Notifications")->AddComponent<::NotificationManager>();
        // Initialized by hand, since it sits on an object of its own outside the menu root.
        notifications->Initialize();
        w.t.registry->notificationManager = notifications;

        // Built as a scene builds: Awake runs once everything is wired.
        root = engine::Instantiate([&](engine::GameObject& r) {
            r.name = "MainMenu";
            // BuildBar and the calls after it use the member root, which would still be null here
            // because Instantiate has not returned yet.
            root = &r;
            // Goes first because ConnectMenuPanels takes the bar and the home button wired below
            // comes from it.
            BuildBar();
            panels = BuildMenuPanels(&root->transform(), content);
            ConnectMenuPanels(panels, bar, BuildMenuBlocker(&root->transform()));
            homeButton->_mainMenuMainPanel = home;
        });
        // Waits until Instantiate has returned, so initialization meets a fully wired menu. The
        // frame after it lets the first update pass before a test begins.
        root->AddComponent<LevelInitializableCheck>()->LevelInitialized();
        w.Frames(1);
    }

    void Seconds(double s) { w.Seconds(s); }
    engine::Preferences& Prefs() { return w.Prefs(); }
    // A currency that was never stored reads as 0.
    int Balance(int id) { return Prefs().GetInt(PrefKeys::Currency(id), 0); }
    // Writes the preference only and raises nothing, so a panel already on screen shows the old
    // state until it is refreshed.
    void SetBalance(int id, int value) { Prefs().SetInt(PrefKeys::Currency(id), value); }
    // Both the bar's button and the panel it opens have to agree; a shop panel shown without its
    // button being active does not count.
    bool ShopOpened() const { return shopButton->active && shop->gameObject()->activeSelf(); }
    bool Logged(const std::string& text) const { return w.Logged(text); }

    // Declared first, so it is built before the other members and destroyed after them. The
    // localization and the objects below live in its world.
    SDK::fixtures::LiveOpsWorld w;
    SDK::Localization::fixtures::Localization l10n;
    Framework::fixtures::BusRecord bus;
    // These pointers, down to the shop panel, are only handles for the tests; nothing here deletes
    // them.
    RewardController* rewards = nullptr;
    ::NotificationManager* notifications = nullptr;
    engine::GameObject* root = nullptr;
    MmNavBar* bar = nullptr;
    MmNavBarHomeButtonController* homeButton = nullptr;
    MmNavBarHeroesButtonController* heroesButton = nullptr;
    MmNavBarShopButtonController* shopButton = nullptr;
    PanelManager* home = nullptr;
    PanelManager* shop = nullptr;
    MenuPanels panels;

private:
    // Makes new containers for each world, so a test may change rows without touching another
    // test's tables.
    void FillTables() {
        auto* d = w.data;
        d->onBoardingDataContainer = std::make_shared<OnBoardingDataContainer>();
        // Each row pairs a level with a step, from 0 for the miner and footman to 14 for pets. The
        // cards and the pet below name steps that have a row here.
        d->onBoardingDataContainer->onBoardingData = {{0, FS::OnBoardingType::MinerAndCardPurchase},
                                                      {0, FS::OnBoardingType::FootmanCharacterUnlock},
                                                      {5, FS::OnBoardingType::ArcherCharacterUnlock},
                                                      {8, FS::OnBoardingType::LevelFailAndTowerTutorial},
                                                      {14, FS::OnBoardingType::PetMainMenu}};
        d->characterCardDataContainer = std::make_shared<CharacterCardDataContainer>();
        auto card = [](FS::CharacterType type, FS::OnBoardingType step, std::vector<std::string> skins) {
            CharacterCardData c;
            c.characterType = type;
            c.onBoardingType = step;
            c.characterSkins = std::move(skins);
            return c;
        };
        // The skin lists cover none, several and one.
        d->characterCardDataContainer->characterCardData = {
            card(FS::CharacterType::Miner1, FS::OnBoardingType::MinerAndCardPurchase, {}),
            card(FS::CharacterType::BlueMelee, FS::OnBoardingType::FootmanCharacterUnlock, {"melee_1", "melee_2", "melee_3", "melee_4"}),
            card(FS::CharacterType::BlueArcher, FS::OnBoardingType::ArcherCharacterUnlock, {"archer"})};
        d->characterCardDataContainer->Initialize();
        d->characterInformationDataContainer = std::make_shared<CharacterInformationDataContainer>();
        // All three heroes get the same figures, so an expected value does not depend on which
        // hero a test opens.
        for (auto type : {FS::CharacterType::Miner1, FS::CharacterType::BlueMelee, FS::CharacterType::BlueArcher}) {
            CharacterInformation info;
            info.characterType = type;
            info.maxHealth = 100;
            info.attackDamage = 10;
            info.baseArmorValue = 25;
            info.baseCriticalPercent = 5;
            d->characterInformationDataContainer->playerCharacterInformation.push_back(info);
        }
        d->characterInformationDataContainer->Initialize();
        d->characterUpgradeDataContainer = std::make_shared<CharacterUpgradeDataContainer>();
        // Four flags stand beside three purchase prices in each upgrade row.
        d->characterUpgradeDataContainer->characterEvolveSprites = {"flag_0", "flag_1", "flag_2", "flag_3"};
        for (auto type : {FS::CharacterType::Miner1, FS::CharacterType::BlueMelee, FS::CharacterType::BlueArcher}) {
            CharacterUpgradeData row;
            row.characterType = type;
            // Derived from the enumerator's name: BlueMelee gives BlueMeleeDescription.
            row.description = std::string(base::EnumName(type)) + "Description";
            row.purchaseValues = {10, 20, 30};
            d->characterUpgradeDataContainer->characterUpgradeData.push_back(row);
        }
        d->towerDataContainer = std::make_shared<TowerDataContainer>();
        // Each row holds the sprites, the cost of one upgrade and the number of upgrades in the
        // tier. Leaving the first tier takes 3 upgrades, and as the first is free that costs 2 *
        // 200 = 400. Prices and lengths differ between the first two rows, so a mix-up of tiers
        // shows in the numbers.
        d->towerDataContainer->towerDataArray = {{{"tower_wood"}, 200, 3}, {{"tower_stone"}, 300, 2}, {{"tower_iron"}, 300, 2}};
        d->statsDataContainer = std::make_shared<StatsDataContainer>();
        // Gives every stat a row with two distinct sprite names, such as Damage_on and Damage_off.
        // The cast relies on the enumerators running from 0 without gaps.
        for (int v = 0; v < static_cast<int>(base::EnumCount<FS::StatsType>()); ++v) {
            const auto type = static_cast<FS::StatsType>(v);
            d->statsDataContainer->statsData.push_back({type, std::string(base::EnumName(type)) + "_on",
                                                        std::string(base::EnumName(type)) + "_off"});
        }
        d->dailyRewardDataContainer = std::make_shared<DailyRewardDataContainer>();
        // Day 1 gives 10 and day 7 gives 70, so the amount alone tells which day was claimed.
        for (int day = 1; day <= 7; ++day)
            d->dailyRewardDataContainer->rewardData.push_back(RewardData({{FS::RewardItemType::GemGreen, 10 * day}}));
        d->spriteDataContainer = std::make_shared<SpriteDataContainer>();
        // The green gem's sprite name differs from its enumerator, so a text that skipped this
        // lookup would show the wrong word.
        d->spriteDataContainer->spriteData = {{FS::SpriteType::Gold, "Gold"}, {FS::SpriteType::GemGreen, "Emerald"}};
        // The map is built from the rows, so they have to be in first.
        d->spriteDataContainer->BuildMap();
        d->petDataContainer = std::make_shared<PetDataContainer>();
        PetData pet;
        pet.onBoardingType = FS::OnBoardingType::PetMainMenu;
        pet.petType = FS::PetType::Pet1;
        pet.petEggIcons = {"egg_0", "egg_1", "egg_2"};
        // Both names are localization keys, which the constructor's words turn into Ember and
        // Ember hatched!
        pet.petName = "Pet1Name";
        pet.petNamePanel = "Pet1NamePanel";
        pet.upgradeCosts = {20, 30};
        d->petDataContainer->petData = {pet};
    }

    // Needs the member root set, and fills the bar, button and panel members that the constructor
    // goes on to use.
    void BuildBar() {
        home = prefab::MakePanel<PanelManager>("HomePanel", &root->transform());
        shop = prefab::MakePanel<PanelManager>("ShopPanel", &root->transform());
        bar = BuildMmNavBar(&root->transform());
        // The bar already holds its three buttons; these copies only shorten the way to them.
        homeButton = bar->homeButtonController;
        heroesButton = bar->heroesButtonController;
        shopButton = bar->shopButtonController;
        // ShopOpened looks at this same panel, so a tap that opens the shop is visible to the
        // tests.
        shopButton->_shopPanel = shop;
    }
};

}  // namespace Game::Scripts::QuarryRaiders::UI::MainMenu::fixtures
