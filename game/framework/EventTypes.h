/*
 * Numbers the events without gaps from 0 and pairs each with its name. The value serves as an
 * index both into the bus's array of handler lists and into the name table, so the two must agree
 * in order and size. A new event goes at the end, with its name added last and the array size
 * raised by one.
 */
#pragma once
// The events of the game bus. The numbers are stable: buttons store them as data.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/framework/EnumTable.h"

// The fixed underlying type lets a stored number outside the list be cast without undefined
// behaviour; the bus then rejects it by range.
enum class EventTypes : std::int32_t {
    // An ordinary slot for the bus: it can be raised and handled like the others.
    None = 0,
    LevelStart = 1,
    LevelFail = 2,
    LevelSuccess = 3,
    LevelLoadCall = 4,
    LoadSceneStart = 5,
    LoadSceneFinish = 6,
    LevelLoaded = 7,
    OnPause = 8,
    OnResume = 9,
    GoToMainMenu = 10,
    GoToLevelScene = 11,
    CurrencyEarned = 12,
    CurrencySpent = 13,
    CurrencyUpdate = 14,
    CharacterSpawn = 15,
    CharacterDie = 16,
    NextWave = 17,
    PlayerHealthReduceRequest = 18,
    PlayerHealthReduceAction = 19,
    WaveStarted = 20,
    // The table repeats this spelling letter for letter, so a rename has to change both places.
    WaveStoped = 21,
    BoosterCardAdd = 22,
    PunchCamera = 23,
    BossComing = 24,
    CharacterUpdate = 25,
    LevelEnded = 26,
    ForceLevelWin = 27,
    PunchCameraBig = 28,
    BoosterUseRequest = 29,
    MainMenuQueueEnded = 30,
    BoosterUse = 31,
    BoosterValueUpdate = 32,
    PlayerBoosterActived = 33,
    PlayerBoosterDeActived = 34,
    MinerPurchase = 35,
    CheckMainMenuAlert = 36,
    PanelClose = 37,
    IAPPurchased = 38,
    IAPInitializeComplete = 39,
    AdsOpen = 40,
    AdsClose = 41,
    RemoteConfigFetchCompleted = 42,
    IAPPurchasedFailed = 43,
    LocalizationLanguageUpdate = 44,
    MainMenuHomePanelOpen = 45,
    PunchCameraVeryLow = 46,
    RemoteConfigForceFelch = 47,
    RemoteConfigGameConfigFelched = 48,
    RewardedTicketUpdate = 49,
    UpdateMmIndicator = 50,
};

template <>
struct EnumTable<EventTypes> {
    // 51 is the last value, 50, plus one. If an event were added without its name, the check one
    // past the end would find a real enumerator at 51 and fail the build.
    static constexpr std::array<std::string_view, 51> names{
        "None", "LevelStart", "LevelFail", "LevelSuccess", "LevelLoadCall", "LoadSceneStart", "LoadSceneFinish",
        "LevelLoaded", "OnPause", "OnResume", "GoToMainMenu", "GoToLevelScene", "CurrencyEarned", "CurrencySpent",
        "CurrencyUpdate", "CharacterSpawn", "CharacterDie", "NextWave", "PlayerHealthReduceRequest",
        "PlayerHealthReduceAction", "WaveStarted", "WaveStoped", "BoosterCardAdd", "PunchCamera", "BossComing",
        "CharacterUpdate", "LevelEnded", "ForceLevelWin", "PunchCameraBig", "BoosterUseRequest", "MainMenuQueueEnded",
        "BoosterUse", "BoosterValueUpdate", "PlayerBoosterActived", "PlayerBoosterDeActived", "MinerPurchase",
        "CheckMainMenuAlert", "PanelClose", "IAPPurchased", "IAPInitializeComplete", "AdsOpen", "AdsClose",
        "RemoteConfigFetchCompleted", "IAPPurchasedFailed", "LocalizationLanguageUpdate", "MainMenuHomePanelOpen",
        "PunchCameraVeryLow", "RemoteConfigForceFelch", "RemoteConfigGameConfigFelched", "RewardedTicketUpdate",
        "UpdateMmIndicator"
    };
};
