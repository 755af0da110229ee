#pragma once
// The auto-player: plays the game by itself, seeing it only through its
// widgets (WidgetView) and pressing only with Tap(), as a person would.
//
// A policy is an ordered list of rules. Every look (a few times a game second,
// on the unscaled clock, so a frozen game still gets its panels answered) the
// player refreshes its view and asks the rules in order; the first rule that
// presses something ends the look, so there is at most one press per look.
//
// Adding a rule for a new panel: write a function `bool Rule(Look&)` that
// finds the panel's buttons by path (see WidgetView, PathMatches) and returns
// look.Press(button) when it wants one, and add it where it belongs in
// DefaultRules() (AutoPlayer.cpp) - or in one policy only. The building blocks
// below (PressShown, AffordableBuys) cover most panels.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/autoplay/WidgetView.h"

namespace Game::AutoPlay {

// How long a panel has to be on screen before a press (a person reads first;
// the wave-end cards take picks from half a second on).
inline constexpr double kSettleSeconds = 0.55;

// The rules whose presses a level's outcome counts.
inline constexpr const char* kWaveCardRule = "free wave card";
inline constexpr const char* kChestCardRule = "free chest card";
inline constexpr const char* kBoosterRule = "stocked booster";
inline constexpr const char* kSkillRule = "free skill";
inline constexpr const char* kDoublingRule = "doubling offer";

// One look at the game, handed to the rules.
class Look {
public:
    // `lastPresses`: when each button (by instance id) was last pressed.
    Look(const WidgetView& view, std::unordered_map<int, double>& lastPresses) : view(view), _lastPresses(lastPresses) {}
    const WidgetView& view;
    // Whether a person would press `button` now: it can be tapped, it and its
    // panel are fully faded in and have been shown for `settle` seconds, and
    // - unless `again` - it was not pressed already since it came up (a panel
    // that fades out after its press is not pressed twice).
    bool Pressable(const engine::Button* button, double settle = kSettleSeconds, bool again = false) const;
    // Whether `button` was pressed since it came up this time.
    bool PressedWhileShown(const engine::Button* button) const;
    // Seconds since the last press of any button (infinite before the first).
    double SecondsSinceLastPress() const;
    // Taps the button; true when the press got through (and ends the look).
    bool Press(engine::Button* button);
    // The pressable buttons on the active objects matching `pattern`.
    std::vector<engine::Button*> PressableButtons(std::string_view pattern, double settle = kSettleSeconds) const;
    // The gold balance the screen shows, if it shows one.
    std::optional<long long> Gold() const;
    std::vector<std::string> pressed;  // paths pressed in this look
    // Whether a rewarded advertisement would play if an offer were tapped now
    // (the one thing a person sees that the widgets do not say: the game asks
    // its ad network); true when the player was not told.
    bool adReady = true;

private:
    std::unordered_map<int, double>& _lastPresses;
};

struct Rule {
    std::string name;
    std::function<bool(Look&)> act;
};

struct Policy {
    std::string name;
    std::vector<Rule> rules;
};

// The first pressable button on an object matching one of `patterns`.
Rule PressShown(std::string name, std::vector<std::string> patterns, double settle = kSettleSeconds);
// Buys through `buttonPattern` buttons whose price (the first number of the
// text at `<button path>/<priceChild>`) the gold shown covers; a button
// carrying an active object named in `skipMarks` (an advertisement or ticket
// mark: not paid in gold) is left alone. The cheapest goes first.
Rule AffordableBuys(std::string name, std::string buttonPattern, std::string priceChild,
                    std::vector<std::string> skipMarks = {});

// The rules every policy shares: a tutorial's stage, the level's extras
// (LevelExtraRules), then continue buttons, free picks, the main menu's popups and play. They move the game on
// and buy nothing.
std::vector<Rule> ProgressRules();
// A result panel's doubling offer, when an advertisement would play (not a skip
// ticket), ahead of its continue; and, while a wave runs with no panel up, free
// skill offers once they have flown in and the boosters the player holds (each
// kind once a wave, in its first seconds).
std::vector<Rule> LevelExtraRules();
// "default": the shared rules, then affordable miners and spawn cards.
// "idle": the shared rules alone.
std::optional<Policy> MakePolicy(std::string_view name);
std::vector<std::string> PolicyNames();

class AutoPlayer {
public:
    explicit AutoPlayer(Policy policy, double lookInterval = 0.1) : _policy(std::move(policy)), _interval(lookInterval) {}
    // Call once per frame, after the frame: looks when a look is due.
    void Tick();
    // Looks now, whatever the interval.
    void LookNow();

    const Policy& policy() const { return _policy; }
    const WidgetView& view() const { return _view; }
    int presses() const { return _presses; }
    // Called after every look, with what it saw.
    std::function<void(const WidgetView&)> onLook;
    // Called with the rule's name and the pressed path, on every press.
    std::function<void(const std::string& rule, const std::string& path)> onPress;
    // Asked before every look (unset: an advertisement is taken to be ready).
    std::function<bool()> rewardedAdReady;

private:
    Policy _policy;
    double _interval;
    double _nextLook = -1;
    WidgetView _view;
    std::unordered_map<int, double> _lastPresses;
    int _presses = 0;
};

}  // namespace Game::AutoPlay
