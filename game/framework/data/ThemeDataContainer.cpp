/*
 * Works out which theme is active, how far it has progressed and what it pays, from two saved
 * integers: a level counter within the current cycle and the number of completed cycles. Each
 * theme covers a stretch of the counter, laid end to end in table order, and the queries recompute
 * those stretches at each call. ThemeLevelAdd moves the counters; at the end of a cycle it
 * restarts the level counter, reopens the unlock rewards and raises the currency events. Stretch
 * lengths depend on the completed cycles, so the order of its steps matters.
 */
#include "game/framework/data/ThemeDataContainer.h"

#include "base/Format.h"
#include "base/Log.h"
#include "engine/Preferences.h"
#include "game/framework/data/JsonRead.h"
#include "game/framework/EventArgs.h"
#include "game/framework/DataManager.h"
#include "game/framework/EventManager.h"
#include "game/framework/MainManager.h"
#include "game/framework/PrefKeys.h"

namespace {
using PrefKeys::kAllThemeCompleted;
using PrefKeys::kThemeLevelCounter;

int Counter() { return engine::PlayerPrefs::GetInt(kThemeLevelCounter, 0); }
int CyclesCompleted() { return engine::PlayerPrefs::GetInt(kAllThemeCompleted, 0); }

void RaiseCurrencyEarned(int currency, int amount) {
    if (!MainManager::Instance || !MainManager::Instance->eventManager) return;
    MainManager::Instance->eventManager->InvokeEvent(EventTypes::CurrencyEarned,
                                                     std::make_shared<CurrencyArgs>(currency, amount));
}
}  // namespace

// The authored length applies to the first cycle; from the second on each theme lasts 3 levels.
int ThemeData::GetThemeChangeLevel() const { return CyclesCompleted() <= 0 ? themeChangeLevel : 3; }

// The global index of the data manager's table, which is the table in play.
static int GlobalThemeIndex();

// With a base of 50 and global index 2 this gives 250.
int ThemeData::GetRewardGem1() const { return rewardGem1 + 100 * GlobalThemeIndex(); }
int ThemeData::GetRewardGem2() const { return rewardGem2 + 5 * GlobalThemeIndex(); }

ThemeData ThemeData::FromJson(const nlohmann::ordered_json& row) {
    using detail::Read;
    ThemeData t;
    Read(row, "theme", t.theme);
    Read(row, "themeName", t.themeName);
    Read(row, "themeIndex", t.themeIndex);
    Read(row, "themePanelSprite", t.themePanelSprite);
    Read(row, "rewardGem1", t.rewardGem1);
    Read(row, "rewardGem2", t.rewardGem2);
    Read(row, "themeChangeLevel", t.themeChangeLevel);
    return t;
}

const ThemeData& ThemeDataContainer::Fallback() const {
    static const ThemeData fallback{};
    if (!_reportedEmpty) {
        _reportedEmpty = true;
        base::LogError("[ThemeDataContainer] No themes authored; a default theme is used.");
    }
    return fallback;
}

int ThemeDataContainer::GetThemeStart(std::size_t position) const {
    int start = 0;
    for (std::size_t i = 0; i < position && i < themes.size(); ++i) start += themes[i].GetThemeChangeLevel();
    return start;
}

int ThemeDataContainer::GetCycleLength() const { return GetThemeStart(themes.size()); }

std::size_t ThemeDataContainer::ActivePosition() const {
    int counter = Counter();
    int start = 0;
    for (std::size_t i = 0; i < themes.size(); ++i) {
        int change = themes[i].GetThemeChangeLevel();
        // With lengths 3 and 4 and counter 5, the first stretch ends at 3 and the second at 7, so
        // position 1 is active.
        if (start + change > counter) return i;
        start += change;
    }
    // The size means the counter lies past the last theme, or there are none; callers must check
    // before indexing.
    return themes.size();
}

const ThemeData& ThemeDataContainer::GetActiveTheme() const {
    if (themes.empty()) return Fallback();
    auto pos = ActivePosition();
    return pos < themes.size() ? themes[pos] : themes.back();
}

int ThemeDataContainer::GetThemeIndex() const {
    // With 4 themes and 2 completed cycles, themeIndex 1 becomes 9, so rewards keep growing from
    // cycle to cycle.
    return GetActiveTheme().themeIndex + CyclesCompleted() * static_cast<int>(themes.size());
}

const ThemeData& ThemeDataContainer::GetThemeWithIndex(int index) const {
    if (themes.empty()) return Fallback();
    int n = static_cast<int>(themes.size());
    int i = ((index % n) + n) % n;
    return themes[static_cast<std::size_t>(i)];
}

const ThemeData& ThemeDataContainer::GetTheme(Game::Scripts::QuarryRaiders::FightSystem::Theme theme) const {
    if (themes.empty()) return Fallback();
    for (const auto& t : themes)
        if (t.theme == theme) return t;
    return themes.front();
}

const ThemeData* ThemeDataContainer::GetUnlockedCheckTheme() const {
    int counter = Counter();
    // The first theme starts at 0, so without this test it would be reported as unlocked.
    if (counter == 0) return nullptr;
    for (std::size_t i = 0; i < themes.size(); ++i) {
        if (GetThemeStart(i) == counter) {
            const auto& t = themes[i];
            if (engine::PlayerPrefs::GetInt(PrefKeys::ThemeUnlockRewardClaimed(t.themeIndex), 0) != 0) return nullptr;
            return &t;
        }
    }
    return nullptr;
}

float ThemeDataContainer::GetThemeProgressFloat() const {
    if (themes.empty()) return 0;
    auto pos = ActivePosition();
    if (pos >= themes.size()) return 0;
    int change = themes[pos].GetThemeChangeLevel();
    if (change <= 0) return 0;
    // The +1 counts the level being played: counter 5 in a stretch of 4 starting at 3 gives 3/4.
    return static_cast<float>(Counter() - GetThemeStart(pos) + 1) / static_cast<float>(change);
}

std::string ThemeDataContainer::GetThemeProgressText() const {
    if (themes.empty()) return "0/0";
    auto pos = ActivePosition();
    if (pos >= themes.size()) {
        int last = themes.back().GetThemeChangeLevel();
        return base::Format("{0}/{1}", last, last);
    }
    return base::Format("{0}/{1}", Counter() - GetThemeStart(pos) + 1, themes[pos].GetThemeChangeLevel());
}

void ThemeDataContainer::ThemeLevelAdd() {
    int c = Counter();
    // Taken before the cycle count changes, since the lengths depend on it.
    int length = GetCycleLength();
    // With length 7 the counter runs from 0 to 6; a call at 6 closes the cycle.
    if (c < length - 1) {
        engine::PlayerPrefs::SetInt(kThemeLevelCounter, c + 1);
        return;
    }
    engine::PlayerPrefs::SetInt(kThemeLevelCounter, 0);
    engine::PlayerPrefs::SetInt(kAllThemeCompleted, CyclesCompleted() + 1);
    // Clears the claims so that unlock rewards can be offered again in the new cycle.
    for (const auto& t : themes) engine::PlayerPrefs::SetInt(PrefKeys::ThemeUnlockRewardClaimed(t.themeIndex), 0);
    if (themes.empty()) {
        // Called for its one-time error log; the result is not needed.
        Fallback();
        return;
    }
    // Computed after the counters moved on: the index is that of the new cycle's first theme.
    // This table is the one in play, so its own index stands for the global one.
    const auto& last = themes.back();
    int index = GetThemeIndex();
    // Uses the raw field, because GetRewardGem1 would add the global index by itself.
    RaiseCurrencyEarned(1, last.rewardGem1 + 100 * index);
    RaiseCurrencyEarned(2, last.rewardGem2 + 5 * index);
}

std::shared_ptr<ThemeDataContainer> ThemeDataContainer::FromJson(const nlohmann::ordered_json& doc) {
    auto c = std::make_shared<ThemeDataContainer>();
    detail::ReadRows(doc, "themes", c->themes, ThemeData::FromJson);
    return c;
}

static int GlobalThemeIndex() {
    if (MainManager::Instance && MainManager::Instance->dataManager &&
        MainManager::Instance->dataManager->themeDataContainer)
        return MainManager::Instance->dataManager->themeDataContainer->GetThemeIndex();
    // Without a loaded table in play, rewards stay at their authored base.
    return 0;
}
