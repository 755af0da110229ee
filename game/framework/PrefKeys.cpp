/*
 * Builds the preference keys that depend on an enumeration value, a number or a caller's text, by
 * turning the argument into text and joining it to a fixed part.
 */
#include "game/framework/PrefKeys.h"

namespace PrefKeys {

namespace {
// The result is a copy of both parts, so temporary strings may be passed in. Reserving the full
// length first avoids growing the string between the two appends.
std::string Join(std::string_view a, std::string_view b) {
    std::string key;
    key.reserve(a.size() + b.size());
    key.append(a);
    key.append(b);
    return key;
}
}  // namespace

std::string Currency(std::int32_t currencyId) { return Join("Currency", std::to_string(currencyId)); }
std::string BoosterAmount(BoosterType type) { return Join("BoosterAmount", base::EnumName(type)); }
std::string UpgradeLevel(CharacterType type) { return Join("UpgradeLevel", base::EnumName(type)); }
std::string UnlockShowed(CharacterType type) { return Join("UnlockShowed", base::EnumName(type)); }
// For pets the name leads: Pet1 gives "Pet1Purchased". Changing any of these texts would leave
// values saved under the old key unread.
std::string PetPurchased(PetType type) { return Join(base::EnumName(type), "Purchased"); }
std::string PetCrackCount(PetType type) { return Join(base::EnumName(type), "CrackCount"); }
std::string PetCrackCompleted(PetType type) { return Join(base::EnumName(type), "CrackCompleted"); }
std::string PetLevel(PetType type) { return Join(base::EnumName(type), "Level"); }
std::string Stats(StatsType type) { return base::EnumName(type); }
std::string StatsSystemGroupPurchase(std::int32_t line) {
    return Join(kStatsSystemGroupPurchase, std::to_string(line));
}
std::string ThemeUnlockRewardClaimed(std::int32_t themeIndex) {
    return Join("ThemeUnlockRewardClaimed", std::to_string(themeIndex));
}
std::string TutorialCompleted(std::string_view tutorialName) { return Join(tutorialName, "Completed"); }
std::string DataProduct(std::string_view productKindName) { return Join("Data", productKindName); }

}  // namespace PrefKeys
