/*
 * Numbers the product kinds and pairs them with names, so that code can refer to a kind by value
 * and logs can print it as text.
 */
#pragma once
// The kinds of in-app product; what each contains is authored in its product row.
#include <cstdint>

#include "base/EnumNames.h"

enum class IAPObjectType : std::int32_t {
    None = 0,
    GemPack1Small = 1,
    GemPack2Medium = 2,
    GemPack3Large = 3,
    EmeraldPack1Small = 4,
    EmeraldPack2Medium = 5,
    EmeraldPack3Large = 6,
    PathfinderBundle = 7,
    GemstoneDuo = 8,
    NoAdsBundle = 9,
    DragonOfferPopUp = 10,
    GhostsInvasionOfferPopUp = 11,
    NoAds = 12,
    SkipItTicked10 = 13,
    SkipItTicked30 = 14,
    SkipItTicked100 = 15,
};
// Names are matched by position, counting from 0: "NoAds" is the thirteenth entry and has value
// 12. Add a new kind at the same place in both lists, or later names shift.
constexpr auto EnumNames(IAPObjectType) {
    return base::SequentialNames<IAPObjectType>(
        "None", "GemPack1Small", "GemPack2Medium", "GemPack3Large", "EmeraldPack1Small", "EmeraldPack2Medium",
        "EmeraldPack3Large", "PathfinderBundle", "GemstoneDuo", "NoAdsBundle", "DragonOfferPopUp",
        "GhostsInvasionOfferPopUp", "NoAds", "SkipItTicked10", "SkipItTicked30", "SkipItTicked100");
}
