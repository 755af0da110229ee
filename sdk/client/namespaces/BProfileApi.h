#pragma once
// The REST runtime of the BProfileApi service client: Tavro::BProfileApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BProfileApi)
