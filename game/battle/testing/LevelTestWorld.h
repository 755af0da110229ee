/*
 * Sets up a level that a test can step through and then question. The constructor creates the
 * managers and wires them to each other, to recording fakes held as members and to real but hidden
 * PanelManager objects; it starts neither the waves nor the flow, so a test adjusts what it needs
 * and then calls Start(). From the constructor on, the bus observer appends each raise to one
 * list, and Count, Times and Sequence are different readings of that list. KillNextReds drives the
 * level forward by stepping the world and killing the red fighters as they arrive.
 */
#pragma once
// Test support: the battle world with a level's own managers (level choice,
// waves, flow, skills), a hand-made level in the level table's test mode, and
// recording stand-ins for the display and the panels the flow reaches through
// LevelViews.h. Every raise of the bus is recorded with its game time.
#include <memory>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/audio/Audio.h"
#include "engine/Time.h"
#include "engine/ui/Widgets.h"
#include "game/battle/GameFlowManager.h"
#include "game/battle/LevelGenerationManager.h"
#include "game/battle/LevelViews.h"
#include "game/battle/SkillManager.h"
#include "game/battle/WaveManager.h"
#include "game/battle/testing/BattleTestWorld.h"
#include "game/battle/testing/KillReds.h"
#include "game/framework/AudioManager.h"
#include "game/framework/CurrencyManager.h"
#include "game/framework/PanelManager.h"
#include "game/framework/PrefKeys.h"
#include "game/framework/data/CharacterCardDataContainer.h"
#include "game/framework/data/LevelListDataContainer.h"
#include "game/framework/data/OnBoardingDataContainer.h"
#include "game/framework/data/TowerDataContainer.h"

namespace Game::Scripts::QuarryRaiders::Level::fixtures {

namespace QR = Game::Scripts::QuarryRaiders;
namespace LV = QR::Level;
using FightSystem::fixtures::CharacterType;

// Text and bar setters append each value, so a test sees the whole history, repeats included, and
// not just the last state. The other calls are only counted; SetWaveProgress drops the level data
// it is given.
struct FakeTopArea : QR::IInGamePanelTopArea {
    std::vector<std::string> progressTexts, enemyTexts, healthTexts;
    std::vector<float> progressBars;
    int bossInfos = 0, opened = 0, strips = 0;
    void SetProgressText(const std::string& t) override { progressTexts.push_back(t); }
    void SetWaveProgressBar(float f) override { progressBars.push_back(f); }
    void SetActiveEnemyText(const std::string& t) override { enemyTexts.push_back(t); }
    void SetHealthText(const std::string& t) override { healthTexts.push_back(t); }
    void SetBossWaveInfo() override { ++bossInfos; }
    void OpenTopArea() override { ++opened; }
    void SetWaveProgress(const LV::CreatedLevelData&) override { ++strips; }
};
// Hands out the address of its own member, so TopArea() is never null and stays valid as long as
// this panel does.
struct FakeInGamePanel : QR::IInGamePanel {
    FakeTopArea top;
    QR::IInGamePanelTopArea* TopArea() override { return &top; }
};
// Keeps only the character type of each card, in the order of opening; a card opened twice appears
// twice.
struct FakeUnlockPanel : QR::IInGameUnlockItemPanel {
    std::vector<CharacterType> opened;
    void OpenUnlockCard(const CharacterCardData& card) override { opened.push_back(card.characterType); }
};
struct FakeChestPanel : QR::IInGameChestOfferPanel {
    int opened = 0;
    void OpenInGameChestOfferPanel() override { ++opened; }
};
struct FakeAdsBreak : QR::IInGameAdsBreakPanel {
    int opened = 0;
    void OpenAdsBreakPanel() override { ++opened; }
};
// `due` is the answer the test wants given; `asked` goes up on each question, whatever the answer.
struct FakeTutorial : QR::IInGameTutorialManager {
    bool due = false;
    int asked = 0;
    bool CheckTutorial() override {
        ++asked;
        return due;
    }
};

// One raise of the bus. The event's arguments are not kept, so tests that need them must look
// elsewhere.
struct Raised {
    EventTypes type;
    float time;
};

// Sub-waves and waves of hand-made test levels.
inline LV::Wave SubWave(std::vector<CharacterType> types, float firstWait = 1.0f, float spawnWait = 0.5f,
                        bool boss = false) {
    // SubWave({RedMelee, RedMelee}) gives two fighters with a first wait of 1.0, a spawn wait of
    // 0.5 and no boss.
    LV::Wave w;
    w.characterTypes = std::move(types);
    w.waveFirsWaitTime = firstWait;
    w.characterSpawnWaitTime = spawnWait;
    w.bossWave = boss;
    return w;
}
inline LV::WaveData WaveOf(std::vector<LV::Wave> subWaves) {
    LV::WaveData d;
    d.loverWaves = std::move(subWaves);
    return d;
}
// `count` waves of one red melee each.
inline LV::LevelData SimpleLevel(int count) {
    // SimpleLevel(3) makes three waves, each holding one sub-wave with a single RedMelee. A count
    // of zero or less gives a level without waves.
    LV::LevelData level;
    for (int i = 0; i < count; ++i) level.waves.push_back(WaveOf({SubWave({CharacterType::RedMelee})}));
    return level;
}

// The managers hold raw pointers to the fakes in this object, and the bus observer captures
// `this`. The world must therefore stay at its address while the level runs; do not copy or move
// it.
class LevelTestWorld : public FightSystem::fixtures::BattleTestWorld {
public:
    LV::NewBalanceSystemLevel::LevelGenerationManager* generation = nullptr;
    LV::WaveManager* waves = nullptr;
    QR::GameFlowManager* flow = nullptr;
    QR::SkillManager* skills = nullptr;
    PanelManager* win = nullptr;
    PanelManager* lose = nullptr;
    PanelManager* waveCompleted = nullptr;
    PanelManager* redEffect = nullptr;
    PanelManager* bossAlert = nullptr;
    FakeInGamePanel hud;
    FakeUnlockPanel unlock;
    FakeChestPanel chest;
    FakeAdsBreak adsBreak;
    FakeTutorial tutorial;
    // Null until AddAudio() is called.
    AudioManager* audio = nullptr;
    // Grows for the whole life of the world; the helpers here do not clear it, so counts include
    // raises made before Start().
    std::vector<Raised> raised;

    // The level is played at saved level `savedLevel`.
    explicit LevelTestWorld(LV::LevelData level, int savedLevel = 0) {
        // Saved before any level manager is created, so that one reading the level as it
        // initializes finds this value.
        engine::PlayerPrefs::SetInt(PrefKeys::kLevel, savedLevel);
        // Installed ahead of the managers, so raises made while they are being set up are recorded
        // too.
        main->eventManager->raiseObserver = [this](EventTypes type, const EventArgsPtr&) {
            raised.push_back({type, engine::Time::time()});
        };
        // These containers get no rows here. A test about cards, towers or onboarding has to fill
        // them itself.
        data->onBoardingDataContainer = std::make_shared<OnBoardingDataContainer>();
        data->characterCardDataContainer = std::make_shared<CharacterCardDataContainer>();
        data->towerDataContainer = std::make_shared<TowerDataContainer>();
        data->levelListDataContainer = std::make_shared<LevelListDataContainer>();
        data->levelListDataContainer->testLevelMode = true;
        // The level is moved into the table, so `level` is used up from here on.
        data->levelListDataContainer->testLevelData = std::make_shared<LV::LevelData>(std::move(level));

        auto* object = engine::GameObject::Create("LevelManagers");
        generation = object->AddComponent<LV::NewBalanceSystemLevel::LevelGenerationManager>();
        // The generator needs its level table before Initialize(). It is initialized here already,
        // while the waves and the flow wait for Start().
        generation->levelListDataContainer = data->levelListDataContainer;
        generation->Initialize();
        skills = object->AddComponent<QR::SkillManager>();
        waves = object->AddComponent<LV::WaveManager>();
        flow = object->AddComponent<QR::GameFlowManager>();
        win = Panel("Win");
        lose = Panel("Lose");
        waveCompleted = Panel("WaveCompleted");
        redEffect = Panel("RedEffect");
        bossAlert = Panel("BossAlert");

        // The waves and the flow point at each other and share one hud, so both components must
        // exist before this wiring, and their calls land in the same record.
        waves->inGamePanel = &hud;
        waves->gameFlowManager = flow;
        waves->skillManager = skills;
        waves->inGameBossAlertPanel = bossAlert;
        flow->_inGamePanel = &hud;
        flow->_waveManager = waves;
        flow->_inGameWinPanel = win;
        flow->_inGameLosePanel = lose;
        flow->_waveCompletedPanel = waveCompleted;
        flow->_redEffectUIController = redEffect;
        flow->_inGameUnlockItemPanel = &unlock;
        flow->_inGameChestOfferPanel = &chest;
        flow->_inGameAdsBreakPanel = &adsBreak;
        flow->_inGameTutorialManager = &tutorial;
    }

    // Balances changed through the bus, as in the game.
    void AddCurrencies() {
        main->currencyManager = engine::GameObject::Create("Currencies")->AddComponent<CurrencyManager>();
        main->currencyManager->Initialize();
    }

    // The sounds, so that a test can count them.
    void AddAudio() {
        // The sound table, the mixer and its two groups are in place before Initialize() runs;
        // keep that order when adding to the setup.
        audio = engine::GameObject::Create("Audio")->AddComponent<AudioManager>();
        audio->scriptableAudio = ScriptableAudio::Default();
        audio->mixer = AudioManager::MakeMixer();
        audio->soundMixerGroup = audio->mixer->AddGroup("Sound");
        audio->musicMixerGroup = audio->mixer->AddGroup("Music");
        audio->Initialize();
        main->audioManager = audio;
    }
    // Counts plain plays and one-shots alike and skips records of other kinds: a Play, a
    // PlayOneShot and one other record give 2. Call AddAudio() first, as `audio` is null without
    // it.
    int Plays(AudioID id) const {
        int n = 0;
        for (const auto& r : audio->soundDict.at(id)->source->records)
            n += r.kind == engine::AudioSource::Kind::Play || r.kind == engine::AudioSource::Kind::PlayOneShot;
        return n;
    }

    // Starts the level's components as the scene's start pass would.
    void Start() {
        waves->Initialize();
        flow->Initialize();
    }

    EventManager& Bus() { return *main->eventManager; }

    int Count(EventTypes type) const {
        int n = 0;
        for (const auto& r : raised) n += r.type == type;
        return n;
    }
    // Times of every raise of `type`.
    std::vector<float> Times(EventTypes type) const {
        // The result has as many entries as Count(type); raises at 1.0 and 3.5 let a test check a
        // gap of 2.5 seconds.
        std::vector<float> out;
        for (const auto& r : raised)
            if (r.type == type) out.push_back(r.time);
        return out;
    }
    // The raises of the given types, in order.
    std::vector<EventTypes> Sequence(std::initializer_list<EventTypes> types) const {
        // The order is that of the raises, not of `types`, and repeats stay: raises A, B, A, C
        // asked for {C, A} give A, A, C.
        std::vector<EventTypes> out;
        for (const auto& r : raised)
            if (std::find(types.begin(), types.end(), r.type) != types.end()) out.push_back(r.type);
        return out;
    }

    // Kills every red fighter now on the field, as a blue blow would.
    int KillReds() { return FightSystem::fixtures::KillArrivedReds(&manager()); }
    // Steps until `n` red fighters have come and kills them as they come.
    bool KillNextReds(int n, float seconds = 30) {
        // Starts at zero for each call, so earlier kills do not count. All arrived reds die at
        // each check, so the total can pass `n`: with n = 2 and three on the field, all three die
        // and the wait ends.
        int killed = 0;
        return StepUntil([&] {
            killed += KillReds();
            return killed >= n;
        }, seconds);
    }

    static bool Shown(const PanelManager* panel) { return panel->gameObject()->activeSelf(); }

private:
    // The panel is left switched off, so Shown() is false until something opens it.
    PanelManager* Panel(const std::string& name) {
        auto* object = engine::GameObject::Create(name);
        auto* group = object->AddComponent<engine::CanvasGroup>();
        auto* panel = object->AddComponent<PanelManager>();
        panel->canvasGroup = group;
        object->SetActive(false);
        return panel;
    }
};

}  // namespace Game::Scripts::QuarryRaiders::Level::fixtures
