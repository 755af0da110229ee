#pragma once
// The REST runtime of the BLevelApi service client: Tavro::BLevelApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BLevelApi)
