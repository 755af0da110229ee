/*
 * Builds the parameter lists that accompany analytics events. BuildWithDefaults starts from the
 * level and two gem balances, merges in the event's own values and passes the result to
 * ToFirebaseParams, which converts each entry through ToParam. Lists that need no defaults can go
 * to ToFirebaseParams directly.
 */
#include "game/liveops/AnalyticsParamProvider.h"

#include "base/Format.h"
#include "engine/Preferences.h"
#include "game/framework/PrefKeys.h"

namespace Game::Scripts::SDK {

using platform::analytics::Parameter;

std::string AnalyticsParamProvider::GetLevel() {
    // Stored levels start at 0 and are shown from 1, so 5 becomes 0006. The 64-bit sum keeps the
    // largest int from overflowing.
    std::int64_t shown = static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(PrefKeys::kLevel, 0)) + 1;
    return base::FormatInteger(shown, "D4");
}

std::vector<Parameter> AnalyticsParamProvider::BuildWithDefaults(const std::vector<AnalyticsParam>& extras) const {
    std::vector<AnalyticsParam> all{
        {"level_id", GetLevel()},
        {"current_gem1", engine::PlayerPrefs::GetInt(PrefKeys::Currency(1), 0)},
        {"current_gem2", engine::PlayerPrefs::GetInt(PrefKeys::Currency(2), 0)},
    };
    // A matching name replaces the value and keeps its position; a new name goes to the end. If
    // extras repeat a name, the last value wins.
    for (const auto& extra : extras) {
        auto same = std::find_if(all.begin(), all.end(), [&](const AnalyticsParam& p) { return p.name == extra.name; });
        if (same != all.end())
            same->value = extra.value;
        else
            all.push_back(extra);
    }
    return ToFirebaseParams(all);
}

std::vector<Parameter> AnalyticsParamProvider::ToFirebaseParams(const std::vector<AnalyticsParam>& map) {
    std::vector<Parameter> out;
    out.reserve(map.size());
    for (const auto& p : map) out.push_back(ToParam(p.name, p.value));
    return out;
}

Parameter AnalyticsParamProvider::ToParam(const std::string& name, const AnalyticsValue& value) {
    return std::visit(
        [&](const auto& v) -> Parameter {
            using T = std::decay_t<decltype(v)>;
            // An unset value still sends its name, with an empty string.
            if constexpr (std::is_same_v<T, std::monostate>)
                return {name, std::string()};
            else if constexpr (std::is_same_v<T, std::string>)
                return {name, v};
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                return {name, static_cast<double>(v)};
            else
                return {name, static_cast<std::int64_t>(v)};
        },
        value);
}

}  // namespace Game::Scripts::SDK
