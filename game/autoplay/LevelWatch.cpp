/*
 * Turns a series of looks at the screen into level events. Observe() opens a level when the
 * head-up display first appears, passes on looks as game seconds pass, and builds a pending
 * outcome when a win or lose panel shows. That outcome is held while the panel stays up, as its
 * gem totals may still change. Flush() then hands it out with the presses counted so far.
 */
#include "game/autoplay/LevelWatch.h"

#include <cmath>
#include <utility>

namespace Game::AutoPlay {

namespace {

constexpr std::string_view kHud = "*/InGameUI/InGamePanel";
constexpr std::string_view kWinPanel = "*/InGameWinPanel";
constexpr std::string_view kLosePanel = "*/InGameLosePanel";

std::string Under(std::string_view root, std::string_view rest) { return std::string(root) + std::string(rest); }

}  // namespace

std::optional<HudTexts> ReadHud(const WidgetView& view) {
    if (!view.Has(kHud)) return std::nullopt;
    HudTexts hud;
    hud.level = view.TextOf(Under(kHud, "/TopArea/LevelText"));
    hud.waveProgress = view.TextOf(Under(kHud, "/TopArea/WaveProgressText"));
    hud.enemiesLeft = view.TextOf(Under(kHud, "/TopArea/ActiveEnemyText"));
    hud.towerHealth = view.TextOf(Under(kHud, "/TopArea/HealthText"));
    hud.goldPerSecond = view.TextOf(Under(kHud, "/InGameMinerArea/GoldPerSecond"));
    hud.gold = view.TextOf(Under(kHud, "/GoldCounter"));
    return hud;
}

void LevelWatch::Pressed(const std::string& rule) {
    // Presses made while no level is on screen are dropped. Those on a result panel still count,
    // as the level stays open behind it.
    if (_inLevel) ++_presses[rule];
}

void LevelWatch::Flush() {
    if (!_pending) return;
    LevelOutcome outcome = std::move(*_pending);
    // Emptied before the callback runs, so a Flush() from inside onOutcome finds nothing and
    // cannot report twice.
    _pending.reset();
    outcome.presses = _presses;
    ++_ended;
    if (onOutcome) onOutcome(outcome);
}

void LevelWatch::Observe(const WidgetView& view, double gameTime) {
    const auto hud = ReadHud(view);
    if (!hud) {
        Flush();
        _inLevel = false;
        _resultShown = false;
        return;
    }
    if (!_inLevel) {
        _inLevel = true;
        _resultShown = false;
        _levelStart = gameTime;
        _lastSecond = -1;
        _presses.clear();
    }
    const bool won = view.Has(kWinPanel);
    const bool lost = view.Has(kLosePanel);
    if (!_resultShown) _last = *hud;  // the result panels may change the display behind them
    // The first look has elapsed time 0 and is reported, because _lastSecond starts at -1. Looks
    // at 0, 0.9, 1.1 and 3.4 report at 0, 1.1 and 3.4: a skipped second is not made up for.
    const auto second = static_cast<long long>(std::floor(gameTime - _levelStart));
    if (second > _lastSecond && !won && !lost) {
        _lastSecond = second;
        if (onSecond) onSecond(*hud, gameTime - _levelStart);
    }
    // _resultShown stays set until the display goes, so a panel that closes and reopens over the
    // same level makes no second outcome.
    if ((won || lost) && !_resultShown) {
        _resultShown = true;
        ++_results;
        LevelOutcome outcome;
        outcome.level = _last.level;
        outcome.won = won;
        outcome.waves = _last.waveProgress;
        outcome.kills = view.NumberOf(Under(won ? kWinPanel : kLosePanel, "/KillCount")).value_or(0);
        outcome.towerHealth = _last.towerHealth;
        outcome.gameSeconds = gameTime - _levelStart;
        _pending = std::move(outcome);
    }
    if (_pending && (won || lost)) {
        const std::string_view panel = won ? kWinPanel : kLosePanel;
        _pending->greenGems = view.NumberOf(Under(panel, "/TotalGem1")).value_or(0);
        _pending->purpleGems = view.NumberOf(Under(panel, "/TotalGem2Row/TotalGem2")).value_or(0);
    }
    if (_pending && !won && !lost) Flush();  // the panel closed, the level stays (a test's hand-made screen)
}

}  // namespace Game::AutoPlay
