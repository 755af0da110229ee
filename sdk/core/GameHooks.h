#pragma once
// What the client core needs of the game, without depending on it: the game's
// attribution manager, reached through the game's manager registry. The game
// installs a lookup at start-up; while it answers nothing, the core's readers
// fail with a missing-object error, as a read through an empty registry would.
#include <functional>
#include <string>

#include "sdk/core/IDeviceIdFetcher.h"

namespace Tavro::Api::Core {

struct AttributionInfo {
    std::string Network;
    std::string Campaign;
    std::string Channel;
};

class IAttributionSource {
public:
    virtual ~IAttributionSource() = default;
    // The attribution manager as the login's identifier source.
    virtual IDeviceIdFetcher* GetDeviceIdFetcher() = 0;
    // Never fails; falls back to fixed texts when nothing is known.
    virtual AttributionInfo GetAttributionInfos() = 0;
    // The stored iOS vendor id ("" when none, always on Android).
    virtual std::string AdjustIDFV() = 0;
    // The preference key of the cached device id ("AdjustAdId").
    virtual std::string AdjustAdIdPpKey() = 0;
};

class GameHooks {
public:
    using AttributionLookup = std::function<IAttributionSource*()>;
    static void SetAttributionSource(AttributionLookup lookup);
    // The attribution manager; throws base::NullReferenceException when there is none.
    static IAttributionSource& AttributionSource();
};

}  // namespace Tavro::Api::Core
