#include "sdk/core/GameHooks.h"

#include <mutex>

#include "base/Errors.h"
#include "sdk/core/Host.h"

namespace Tavro::Api::Core {

namespace {
std::mutex g_mutex;
GameHooks::AttributionLookup g_attribution;
std::shared_ptr<IHost> g_host;
}  // namespace

void GameHooks::SetAttributionSource(AttributionLookup lookup) {
    std::lock_guard lock(g_mutex);
    g_attribution = std::move(lookup);
}

IAttributionSource& GameHooks::AttributionSource() {
    AttributionLookup lookup;
    {
        std::lock_guard lock(g_mutex);
        lookup = g_attribution;
    }
    IAttributionSource* source = lookup ? lookup() : nullptr;
    if (!source) throw base::NullReferenceException();
    return *source;
}

IHost& EngineHostInstance();

IHost& Host::Current() {
    std::lock_guard lock(g_mutex);
    if (!g_host) return EngineHostInstance();
    return *g_host;
}

void Host::Set(std::shared_ptr<IHost> host) {
    std::lock_guard lock(g_mutex);
    g_host = std::move(host);
}

}  // namespace Tavro::Api::Core
