#pragma once
// The REST runtime of the BLeaderboardApi service client: Tavro::BLeaderboardApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BLeaderboardApi)
