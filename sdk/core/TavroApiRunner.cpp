/*
 * Passes the component's game id and the attribution source's fetcher to the facade.
 */
#include "sdk/core/TavroApiRunner.h"

#include "base/Errors.h"
#include "sdk/core/GameHooks.h"
#include "sdk/core/TavroApi.h"

namespace Tavro::Api::Bootstrap {

void TavroApiRunner::InitTavroApi() {
    auto* fetcher = Tavro::Api::Core::GameHooks::AttributionSource().GetDeviceIdFetcher();
    // Thrown before Init, so this call stores no facade.
    if (!fetcher) throw base::NullReferenceException();
    Tavro::Api::Core::TavroApi::Init(gameId, fetcher);
}

}  // namespace Tavro::Api::Bootstrap
