#pragma once
// The REST runtime of the BTournamentApi service client: Tavro::BTournamentApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BTournamentApi)
