/*
 * Joins host and version at each call, so the address follows the current context.
 */
#include "sdk/core/IDefaults.h"

#include "sdk/core/CoreContext.h"

namespace TavroApiClient {

std::string IDefaults::TournamentNotificationApiUrl() {
    return Tavro::Api::Core::CoreContext::Current().notificationHost + "/" + TournamentNotificationApiVersion;
}

}  // namespace TavroApiClient
