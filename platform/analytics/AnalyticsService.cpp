/*
 * Names parameter types and looks up the analytics service installed in the current world.
 */
#include "platform/analytics/AnalyticsService.h"

#include "platform/Services.h"

namespace platform::analytics {

const char* TypeName(const Parameter& parameter) {
    // The index follows the variant's order: text 0, integer 1, double 2.
    switch (parameter.value.index()) {
        case 0: return "string";
        case 1: return "long";
        default: return "double";
    }
}

std::shared_ptr<IAnalyticsService> DefaultService() { return Installed<IAnalyticsService>(); }

}  // namespace platform::analytics
