#pragma once
// The REST runtime of the BActivityApi service client: Tavro::BActivityApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BActivityApi)
