#pragma once
// Builds the parameter lists of the typed analytics events: the three default
// parameters first (level id, green and purple gems), then the event's own.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "platform/analytics/AnalyticsService.h"

namespace Game::Scripts::SDK {

// A parameter value as the game hands it over; none sends "".
using AnalyticsValue = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, float, double>;

struct AnalyticsParam {
    std::string name;
    AnalyticsValue value;
};

class AnalyticsParamProvider : public engine::Component {
public:
    // Defaults, then `extras` in order; an extra named like a default replaces it in place.
    std::vector<platform::analytics::Parameter> BuildWithDefaults(const std::vector<AnalyticsParam>& extras) const;
    // Stored "Level" + 1, at least four digits: 0001, 0042, 1000, 12345.
    static std::string GetLevel();

    static std::vector<platform::analytics::Parameter> ToFirebaseParams(const std::vector<AnalyticsParam>& map);
    // Text as text, none as "", bool and integers as a 64-bit integer (bool as 0 or 1), floats as a double.
    static platform::analytics::Parameter ToParam(const std::string& name, const AnalyticsValue& value);
};

}  // namespace Game::Scripts::SDK
