#pragma once
// The install-attribution vendor service, as the game uses it: configure and
// start, the install's attribution (on change and on request), a first-session
// delay that holds the first session back until it is ended, events by token,
// ad-revenue reports, and the device identifiers, each answered through a
// callback (an empty text when the service has none).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/EnumNames.h"

namespace platform::attribution {

enum class Environment { Sandbox, Production };
constexpr auto EnumNames(Environment) { return base::SequentialNames<Environment>("Sandbox", "Production"); }

enum class LogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
constexpr auto EnumNames(LogLevel) {
    return base::SequentialNames<LogLevel>("Verbose", "Debug", "Info", "Warn", "Error", "Assert", "Suppress");
}

// What the service reports about the install; each part may be missing or empty.
struct Attribution {
    std::optional<std::string> network;
    std::optional<std::string> campaign;
    std::optional<std::string> trackerName;
};

using AttributionCallback = std::function<void(const std::optional<Attribution>&)>;
using TextCallback = std::function<void(const std::string&)>;

struct Config {
    std::string appToken;
    Environment environment = Environment::Production;
    LogLevel logLevel = LogLevel::Info;
    std::string externalDeviceId;
    AttributionCallback attributionChanged;
    bool firstSessionDelayEnabled = false;
};

struct AdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    std::string network;
    std::string unit;
    std::string placement;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void InitSdk(const Config& config) = 0;
    virtual void GetAttribution(AttributionCallback answer) = 0;
    virtual void EndFirstSessionDelay() = 0;
    virtual void TrackEvent(const std::string& token) = 0;
    virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
    // The service's own device id.
    virtual void GetAdid(TextCallback answer) = 0;
    virtual void GetGoogleAdId(TextCallback answer) = 0;
    virtual void GetIdfa(TextCallback answer) = 0;
    virtual void GetIdfv(TextCallback answer) = 0;
};

std::shared_ptr<IAttributionService> DefaultService();

}  // namespace platform::attribution
