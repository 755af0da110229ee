#pragma once
// The REST runtime of the BExternalEventApi service client: Tavro::BExternalEventApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BExternalEventApi)
