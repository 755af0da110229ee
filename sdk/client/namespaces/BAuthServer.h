#pragma once
// The REST runtime of the BAuthServer service client: Tavro::BAuthServer::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BAuthServer)
