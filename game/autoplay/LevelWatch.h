#pragma once
// Reads a level's course off the screen, as a person watching it would: the
// head-up display's texts, and the level's outcome when a result panel shows.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/autoplay/WidgetView.h"

namespace Game::AutoPlay {

// The head-up display's texts, readable ("" for one not on screen).
struct HudTexts {
    std::string level;          // "Level 1"
    std::string waveProgress;   // "Wave 1/3"
    std::string enemiesLeft;
    std::string towerHealth;
    std::string goldPerSecond;  // "(5/sec)"
    std::string gold;
};
// Null when no level is on screen.
std::optional<HudTexts> ReadHud(const WidgetView& view);

struct LevelOutcome {
    std::string level;       // the level text
    bool won = false;
    std::string waves;       // the wave progress text at the end
    long long kills = 0;     // the result panel's kill count
    std::string towerHealth;
    double gameSeconds = 0;  // from the level's first look to its result panel
    // The gems the result panel shows last (a doubling included): green, purple.
    long long greenGems = 0;
    long long purpleGems = 0;
    // The auto-player's presses during the level, by rule.
    std::map<std::string, int> presses;
    int Presses(const std::string& rule) const {
        const auto it = presses.find(rule);
        return it == presses.end() ? 0 : it->second;
    }
};

class LevelWatch {
public:
    // `gameTime` is the game clock (seconds) at this look.
    void Observe(const WidgetView& view, double gameTime);

    // Once per whole game second while a level is on screen.
    std::function<void(const HudTexts&, double gameSeconds)> onSecond;
    // Counts a press of the auto-player's `rule` for the level on screen.
    void Pressed(const std::string& rule);
    // Once per level, when it leaves the screen after its result panel (so the
    // outcome holds what was done on the panel), or on Flush().
    std::function<void(const LevelOutcome&)> onOutcome;
    // Reports the outcome of a level whose result panel is still up.
    void Flush();
    int resultsShown() const { return _results; }
    int levelsEnded() const { return _ended; }

private:
    bool _inLevel = false;
    bool _resultShown = false;
    double _levelStart = 0;
    long long _lastSecond = -1;
    int _results = 0;
    int _ended = 0;
    HudTexts _last;
    std::map<std::string, int> _presses;
    std::optional<LevelOutcome> _pending;  // shown, not yet reported
};

}  // namespace Game::AutoPlay
