#pragma once
// The REST runtime of the BConfigApi service client: Tavro::BConfigApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BConfigApi)
