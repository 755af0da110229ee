#pragma once
// The REST runtime of the BWalletApi service client: Tavro::BWalletApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BWalletApi)
