#pragma once
// The REST runtime of the BPurchaseVerificationApi service client: Tavro::BPurchaseVerificationApi::Client.
#include "sdk/client/ServiceRuntime.h"

TAVRO_SERVICE_CLIENT_RUNTIME(BPurchaseVerificationApi)
