#pragma once
// The REST runtime of the BUserApi service client: Tavro::BUserApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BUserApi)
