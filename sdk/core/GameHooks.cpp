/*
 * Keeps the game's attribution lookup in the current CoreContext and calls it on each read, so a
 * missing lookup and a null answer end in the same exception.
 */
#include "sdk/core/GameHooks.h"

#include "base/Errors.h"
#include "sdk/core/CoreContext.h"

namespace Tavro::Api::Core {

void GameHooks::SetAttributionSource(AttributionLookup lookup) { CoreContext::Current().attribution = std::move(lookup); }

IAttributionSource& GameHooks::AttributionSource() {
    const auto& lookup = CoreContext::Current().attribution;
    IAttributionSource* source = lookup ? lookup() : nullptr;
    if (!source) throw base::NullReferenceException();
    return *source;
}

}  // namespace Tavro::Api::Core
