/*
 * Looks up the attribution service that is installed in the current world.
 */
#include "platform/attribution/AttributionService.h"

#include "platform/Services.h"

namespace platform::attribution {

std::shared_ptr<IAttributionService> DefaultService() { return Installed<IAttributionService>(); }

}  // namespace platform::attribution
