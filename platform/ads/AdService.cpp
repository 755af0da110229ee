/*
 * Looks up the ad service installed in the current world.
 */
#include "platform/ads/AdService.h"

#include "platform/Services.h"

namespace platform::ads {

std::shared_ptr<IAdService> DefaultService() { return Installed<IAdService>(); }

}  // namespace platform::ads
