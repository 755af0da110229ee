#pragma once
// The cheats and test actions the debug console shows testers: two numbers
// (the level to play, the theme counter) read from and written to the
// preferences, and buttons that call what the game already has (backend test
// events, the daily notification, currencies, advertisements, unlock cards).
// It exists only when the run's debug switch is on.
#include <vector>

#include "engine/Component.h"
#include "platform/debug/DebugConsole.h"

class DebugOptions : public engine::Component {
public:
    static constexpr int kMaxLevel = 100000;

    // The level to be played: saved "Level" + 1. Writing v stores v - 1 (0 below 2).
    int TargetLevel() const;
    void TargetLevel(int value);
    // "ThemeLevelCounter"; a negative value stores 0.
    int TargetThemeLevel() const;
    void TargetThemeLevel(int value);

    void TestProgressLevel();
    void TestProgressReward();
    void TestNotificationDaily();
    void AddTicket();
    void AddCurrencyGemLow();
    void AddCurrencyGemBig();
    void AddCurrencyInGame();
    void ShowInter();
    void ShowInterCheck2();
    void ShowRewarded();
    void UnlockAllCharacter();

    // Every option as the console lists it, bound to this object.
    std::vector<platform::debug::DebugOption> Options();
    // Gives the installed console these options; false when no console is installed.
    bool Register();
};
