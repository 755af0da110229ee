/*
 * Holds the typed settings with their built-in defaults and the checked reading that lays a JSON
 * document over them. Each OverwriteFrom first demands an object, then passes its members to
 * detail::Overwrite, which checks type and range before it writes. Errors leave as exceptions, and
 * fields written before the throw stay changed, so a caller that needs all or nothing must work on
 * a copy. The difficulty table is the exception: it replaces its whole list at once, after every
 * row has been read.
 */
#pragma once
// The five JSON-valued remote game configurations. Member names in a remote
// document are the field names exactly (case-sensitive); a member that is
// present replaces its field, anything else keeps the current value.
#include <limits>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/framework/data/GeneralEconomyDataContainer.h"

namespace detail {
// Replaces `field` with the member `name` when present; a member of the wrong
// JSON type throws, so the caller can refuse the whole document.
template <typename T>
void Overwrite(const nlohmann::json& doc, const char* name, T& field) {
    // A member that is present but null is found here and then fails the type check, so null does
    // not mean "keep the current value".
    auto it = doc.find(name);
    if (it == doc.end()) return;
    // Booleans get their own branch because there is no conversion between the kinds: 1 is refused
    // for a bool field, and true is refused for a number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean()) throw nlohmann::json::type_error::create(302, std::string(name) + " is not a boolean", nullptr);
        field = it->template get<bool>();
    } else {
        if (!it->is_number()) throw nlohmann::json::type_error::create(302, std::string(name) + " is not a number", nullptr);
        // Remote text: a number the field cannot hold refuses the document rather
        // than being narrowed into garbage.
        const double v = it->template get<double>();
        // The limits come from the field's own type. For an int field the highest is 2147483647,
        // so a document holding 3000000000 is refused.
        const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
        const double highest = static_cast<double>(std::numeric_limits<T>::max());
        // Written as a negated range test so that a NaN, for which both comparisons are false, is
        // refused too.
        if (!(v >= lowest && v <= highest))
            throw nlohmann::json::out_of_range::create(406, std::string(name) + " does not fit its field", nullptr);
        if constexpr (std::is_integral_v<T>) {
            // Whole numbers are copied directly, without the detour through double. A number
            // written with a fraction or exponent goes on to the cast below.
            if (it->is_number_integer()) {
                field = it->template get<T>();
                return;
            }
        }
        // For an integer field the cast cuts toward zero, so 30.7 is stored as 30. For a floating
        // field it rounds to the nearest value the type can hold.
        field = static_cast<T>(v);
    }
}
// Looking up a name in an array or a plain value finds nothing and raises no error. Without this
// check such a document would pass as one that changes nothing.
inline void RequireObject(const nlohmann::json& doc) {
    if (!doc.is_object()) throw nlohmann::json::type_error::create(302, "document is not an object", nullptr);
}
}  // namespace detail

// Most limits here pair an enabled flag with a number, and the two are merged separately. A
// document with only "Interstitial_time_cap_second": 60 changes 90 to 60 and leaves the flag true.
struct InterstitialNormalCapConfig {
    bool Interstitial_time_cap_enabled = true;
    int Interstitial_time_cap_second = 90;
    bool Interstitial_cap_after_rewarded_enabled = true;
    int Interstitial_cap_after_rewarded_second = 30;
    bool Interstitial_cap_after_IAP_enabled = false;
    int Interstitial_cap_after_IAP_hour = 24;
    bool Interstitial_cap_first_level_enabled = true;
    int Interstitial_cap_first_level = 6;
    // This name and the next start with a lower-case letter, unlike those above, and the remote
    // document has to follow that difference.
    int interstitial_waves_per_ad = 3;
    int interstitial_level_limit = 3;

    // The string must match the field's spelling by hand; a mistyped one is simply never found and
    // the default stays in force without an error. If the third member has the wrong type, the
    // first two are already written when the exception leaves.
    void OverwriteFrom(const nlohmann::json& doc) {
        detail::RequireObject(doc);
        detail::Overwrite(doc, "Interstitial_time_cap_enabled", Interstitial_time_cap_enabled);
        detail::Overwrite(doc, "Interstitial_time_cap_second", Interstitial_time_cap_second);
        detail::Overwrite(doc, "Interstitial_cap_after_rewarded_enabled", Interstitial_cap_after_rewarded_enabled);
        detail::Overwrite(doc, "Interstitial_cap_after_rewarded_second", Interstitial_cap_after_rewarded_second);
        detail::Overwrite(doc, "Interstitial_cap_after_IAP_enabled", Interstitial_cap_after_IAP_enabled);
        detail::Overwrite(doc, "Interstitial_cap_after_IAP_hour", Interstitial_cap_after_IAP_hour);
        detail::Overwrite(doc, "Interstitial_cap_first_level_enabled", Interstitial_cap_first_level_enabled);
        detail::Overwrite(doc, "Interstitial_cap_first_level", Interstitial_cap_first_level);
        detail::Overwrite(doc, "interstitial_waves_per_ad", interstitial_waves_per_ad);
        detail::Overwrite(doc, "interstitial_level_limit", interstitial_level_limit);
    }
};

// Both caps are off by default, but their numbers are already filled in. Sending only
// "Interstitial_cap_session_enabled": true switches that cap on with a count of 2.
struct InterstitialFirstInstallCapConfig {
    bool Interstitial_cap_first_install_enabled = false;
    int Interstitial_cap_first_install_hour = 24;
    bool Interstitial_cap_session_enabled = false;
    int Interstitial_cap_session_count = 2;

    void OverwriteFrom(const nlohmann::json& doc) {
        detail::RequireObject(doc);
        detail::Overwrite(doc, "Interstitial_cap_first_install_enabled", Interstitial_cap_first_install_enabled);
        detail::Overwrite(doc, "Interstitial_cap_first_install_hour", Interstitial_cap_first_install_hour);
        detail::Overwrite(doc, "Interstitial_cap_session_enabled", Interstitial_cap_session_enabled);
        detail::Overwrite(doc, "Interstitial_cap_session_count", Interstitial_cap_session_count);
    }
};

// With no remote document all three flags stay false.
struct InterstitialOnLevelEndCapConfig {
    bool Interstitial_cap_on_fail_enabled = false;
    bool Interstitial_cap_on_next_level_enabled = false;
    bool Interstitial_cap_on_fail_home_return_enabled = false;

    void OverwriteFrom(const nlohmann::json& doc) {
        detail::RequireObject(doc);
        detail::Overwrite(doc, "Interstitial_cap_on_fail_enabled", Interstitial_cap_on_fail_enabled);
        detail::Overwrite(doc, "Interstitial_cap_on_next_level_enabled", Interstitial_cap_on_next_level_enabled);
        detail::Overwrite(doc, "Interstitial_cap_on_fail_home_return_enabled",
                          Interstitial_cap_on_fail_home_return_enabled);
    }
};

// Every flag starts true, so a remote document is needed to switch a button off. A new field needs
// its default here and a matching line in OverwriteFrom, or it can never be changed remotely.
struct RewardedValuesConfig {
    bool win_panel_rewarded_button_enabled = true;
    bool lose_panel_rewarded_button_enabled = true;
    bool skill_button_rewarded_button_enabled = true;
    bool reroll_button_rewarded_button_enabled = true;
    bool booster_rewarded_button_enabled = true;
    int booster_rewarded_button_max_uses_per_level = 1;
    bool miner_extra_rewarded_button_card_enabled = true;
    bool miner_extra_rewarded_button_in_game_enabled = true;
    bool miner_extra_rewarded_button_special_offer_enabled = true;

    void OverwriteFrom(const nlohmann::json& doc) {
        detail::RequireObject(doc);
        detail::Overwrite(doc, "win_panel_rewarded_button_enabled", win_panel_rewarded_button_enabled);
        detail::Overwrite(doc, "lose_panel_rewarded_button_enabled", lose_panel_rewarded_button_enabled);
        detail::Overwrite(doc, "skill_button_rewarded_button_enabled", skill_button_rewarded_button_enabled);
        detail::Overwrite(doc, "reroll_button_rewarded_button_enabled", reroll_button_rewarded_button_enabled);
        detail::Overwrite(doc, "booster_rewarded_button_enabled", booster_rewarded_button_enabled);
        detail::Overwrite(doc, "booster_rewarded_button_max_uses_per_level",
                          booster_rewarded_button_max_uses_per_level);
        detail::Overwrite(doc, "miner_extra_rewarded_button_card_enabled", miner_extra_rewarded_button_card_enabled);
        detail::Overwrite(doc, "miner_extra_rewarded_button_in_game_enabled",
                          miner_extra_rewarded_button_in_game_enabled);
        detail::Overwrite(doc, "miner_extra_rewarded_button_special_offer_enabled",
                          miner_extra_rewarded_button_special_offer_enabled);
    }
};

// The list is empty by default, which makes GetCurrentLevelDifficultyBaseMultiplier answer 1 for
// every level. A remote list replaces the current one as a whole; rows are not merged by level.
struct DifficultyBaseMultiplierConfig {
    std::vector<LevelWithFloatValueData> values;

    void OverwriteFrom(const nlohmann::json& doc) {
        detail::RequireObject(doc);
        auto it = doc.find("values");
        if (it == doc.end()) return;
        std::vector<LevelWithFloatValueData> rows;
        // A null "values" skips the reading and ends with an empty list, whereas a missing
        // "values" has already returned and kept the old rows.
        if (!it->is_null()) {
            if (!it->is_array()) throw nlohmann::json::type_error::create(302, "values is not an array", nullptr);
            for (const auto& r : *it) {
                if (r.is_null()) continue;  // an absent row is skipped by the reader as well
                detail::RequireObject(r);
                // A fresh row for each entry, so a missing "level" or "value" keeps what the type
                // starts with and does not carry over from the row before.
                LevelWithFloatValueData row;
                detail::Overwrite(r, "level", row.level);
                detail::Overwrite(r, "value", row.value);
                // Rows keep the document's order and repeats are kept too. The order matters
                // because the reader stops at the first row for its level.
                rows.push_back(row);
            }
        }
        // Reached only when every row was read, so a bad row leaves the previous list untouched.
        values = std::move(rows);
    }
};
