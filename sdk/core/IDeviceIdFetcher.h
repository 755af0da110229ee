#pragma once
// Where the login gets the device's identifiers; the game's attribution
// manager answers it.
#include <string>

#include "base/Task.h"

namespace Tavro::Api::Core {

class IDeviceIdFetcher {
public:
    virtual ~IDeviceIdFetcher() = default;
    virtual base::Task<std::string> GetDeviceId() = 0;
    virtual base::Task<std::string> GetVendorId() = 0;
    virtual base::Task<std::string> GetIdfv() = 0;
};

}  // namespace Tavro::Api::Core
