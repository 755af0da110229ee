#pragma once
// The REST runtime of the BAdEventService service client: Tavro::BAdEventService::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BAdEventService)
