#include "sdk/core/IDefaults.h"

#include "sdk/core/CoreSettings.h"

namespace TavroApiClient {

std::string IDefaults::TournamentNotificationApiUrl() {
    return CoreSettings::NotificationHost() + "/" + TournamentNotificationApiVersion;
}

}  // namespace TavroApiClient
