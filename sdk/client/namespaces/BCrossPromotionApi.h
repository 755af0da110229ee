#pragma once
// The REST runtime of the BCrossPromotionApi service client: Tavro::BCrossPromotionApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BCrossPromotionApi)
