/*
 * Keeps track of the one live core context and feeds the run's settings into it. The constructor
 * and destructor set and clear the live pointer under a mutex, while Current() and Reset() manage
 * the context that the program starts for itself. ApplySettings turns the settings' service URLs
 * into process-wide base URL overrides, which the destructor removes again.
 */
#include "sdk/core/CoreContext.h"

#include <utility>

#include "base/Errors.h"
#include "base/Log.h"
#include "engine/Settings.h"
#include "sdk/client/ServiceTable.h"
#include "sdk/core/Authentication.h"
#include "sdk/core/Logger.h"
#include "sdk/core/TavroApi.h"
#include "sdk/services/BProfileApi/Api/ProfileRestControllerApi.h"

namespace Tavro::Api::Core {

namespace {
// Which context is live, and the one the program's first use started (owned
// here). That one lives until Reset() or the end of the process: it is never
// destroyed among the statics at exit, whose order it cannot know.
std::mutex g_liveMutex;
// Guarded by g_liveMutex, as is g_started. A live context that differs from g_started belongs to
// someone else, and the constructor refuses to displace it.
CoreContext* g_live = nullptr;
CoreContext* g_started = nullptr;
// Lets one thread at a time start the program's context. It is taken before g_liveMutex, and that
// order must stay.
std::mutex g_startMutex;

std::string WithoutScheme(std::string host) {
    for (const char* scheme : {"wss://", "ws://", "https://", "http://"}) {
        if (host.rfind(scheme, 0) == 0) {
            host = host.substr(std::string(scheme).size());
            break;
        }
    }
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}
}  // namespace

CoreContext::CoreContext(Parts parts)
    : platform(parts.platform),
      delays(std::move(parts.delays)),
      logger(std::make_shared<TavroApiClient::ConsoleLogger>()),
      _host(parts.host ? std::move(parts.host) : Host::Engine()),
      _clients(std::make_shared<ServiceClients>(std::move(parts.backend))) {
    std::unique_ptr<CoreContext> ended;
    {
        std::lock_guard lock(g_liveMutex);
        if (g_live && g_live != g_started)
            throw base::InvalidOperationException("A backend client core context is alive already.");
        ended.reset(std::exchange(g_started, nullptr));
    }
    // Destroyed outside the lock, since the destructor takes g_liveMutex itself and would
    // deadlock. It also has to happen before this context gets settings, because the destructor
    // clears the base URL overrides of the whole process.
    ended.reset();
    std::lock_guard lock(g_liveMutex);
    // Tested again because the lock was released meanwhile and another thread may have made a
    // context.
    if (g_live) throw base::InvalidOperationException("A backend client core context is alive already.");
    g_live = this;
}

CoreContext::~CoreContext() {
    {
        std::lock_guard lock(g_liveMutex);
        if (g_live == this) g_live = nullptr;
    }
    // The base URLs this context handed to the service clients end with it.
    Tavro::Runtime::ServiceBaseUrls::ClearOverrides();
}

CoreContext* CoreContext::Live() {
    std::lock_guard lock(g_liveMutex);
    return g_live;
}

CoreContext& CoreContext::Current() {
    if (auto* live = Live()) return *live;
    std::lock_guard start(g_startMutex);
    // A thread that waited for g_startMutex finds the context started by the one before it.
    if (auto* live = Live()) return *live;
    auto* context = new CoreContext();
    std::lock_guard lock(g_liveMutex);
    g_started = context;
    return *context;
}

void CoreContext::Reset() {
    // Declared before the lock so that it is destroyed after the unlock; the destructor needs the
    // same mutex.
    std::unique_ptr<CoreContext> ended;
    std::lock_guard lock(g_liveMutex);
    ended.reset(std::exchange(g_started, nullptr));
}

std::vector<std::string> CoreContext::RefusedServiceUrls(const engine::Settings& settings) {
    std::vector<std::string> problems;
    for (const auto& service : Tavro::Runtime::ServiceTable()) {
        auto url = settings.serviceUrls.find(service.SettingsKey);
        if (url == settings.serviceUrls.end()) continue;
        // The URL itself is not quoted: it may hold line breaks, or a secret in its user part.
        if (auto why = Tavro::Runtime::ServiceUrlRefusal(url->second))
            problems.push_back(std::string("The URL set for '") + service.SettingsKey +
                               "' under \"serviceUrls\" is refused: " + *why + ".");
    }
    return problems;
}

void CoreContext::ApplySettings(const engine::Settings& settings) {
    notificationHost = WithoutScheme(settings.notificationHost);
    for (const auto& problem : RefusedServiceUrls(settings)) base::LogError("[TavroApi] " + problem);
    for (const auto& service : Tavro::Runtime::ServiceTable()) {
        auto url = settings.serviceUrls.find(service.SettingsKey);
        // Refused URLs were already logged above and are just skipped here.
        if (url == settings.serviceUrls.end() || Tavro::Runtime::ServiceUrlRefusal(url->second)) continue;
        Tavro::Runtime::ServiceBaseUrls::SetBaseUrl(service.Name, url->second);
    }
    // The loop above goes by the service table and cannot notice a key that is missing from it, so
    // this one goes by the settings.
    for (const auto& [key, url] : settings.serviceUrls) {
        bool known = false;
        for (const auto& service : Tavro::Runtime::ServiceTable()) known = known || key == service.SettingsKey;
        if (!known)
            base::LogWarning("[TavroApi] No backend service has the settings key '" + key +
                             "' under \"serviceUrls\"; that URL is not used.");
    }
}

}  // namespace Tavro::Api::Core
