#pragma once
// Everything the backend client core keeps between calls, in one object, as
// the engine keeps one world: the host's facts, the game's hooks, the client
// runtime under the service classes, the login (game id, logger and the
// authentication client with its token and user stores), the settings read
// from the run, the dispatcher's queue and the facade's services. The static
// faces (TavroApi, ApiUtil, Authentication::Instance(), ThreadDispatcher,
// TavroUtil, GameHooks, Host, Delays) read the live context; the core keeps no
// other state of its own.
//
// One context lives at a time. The program does not make one: the first face
// it uses starts a context of the program's own parts (the engine as host, the
// network, real time), and Reset() ends it. A test makes a context of the parts
// it fakes, which lives as long as the test keeps it, and the next test starts
// from a fresh one.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "sdk/core/Delays.h"
#include "sdk/core/GameHooks.h"
#include "sdk/core/Host.h"
#include "sdk/core/ServiceClients.h"
#include "sdk/core/ThreadDispatcher.h"

namespace engine {
struct Settings;
}
namespace TavroApiClient {
class Authentication;
class ILogger;
}  // namespace TavroApiClient
namespace Tavro::BProfileApi::Api {
class ProfileRestControllerApi;
}

namespace Tavro::Api::Core {

class TavroApi;

// The platform tests of the build; the Android build answers false, true, false.
struct BuildPlatform {
    bool isEditor = false;
    bool isAndroid = true;
    bool isIOS = false;
};

class CoreContext {
public:
    // What a context is made of; an empty part is the program's own.
    struct Parts {
        std::shared_ptr<IHost> host;              // none: the current engine world
        std::shared_ptr<IServiceBackend> backend;  // none: every service over the network
        AuthClient::Delays::Provider delays;       // none: real time
        BuildPlatform platform;
    };

    // Becomes the live context. A context the program started is ended first;
    // one that someone else made and keeps is an InvalidOperationException.
    explicit CoreContext(Parts parts = {});
    ~CoreContext();
    CoreContext(const CoreContext&) = delete;
    CoreContext& operator=(const CoreContext&) = delete;

    // The live context; without one, starts the program's own.
    static CoreContext& Current();
    // The live context, or none; starts nothing.
    static CoreContext* Live();
    // Ends the context the program started; the next use starts a fresh one.
    static void Reset();

    IHost& Host() const { return *_host; }
    const std::shared_ptr<const ServiceClients>& Clients() const { return _clients; }

    // Takes the settings of the run: the notification host, and the base URL of
    // every service the settings name (by the service table's settings keys).
    // A key that names no service is reported as a warning and left alone; a URL that
    // RefusedServiceUrls() refuses is logged as an error and not used (the service keeps
    // its built-in host).
    void ApplySettings(const engine::Settings& settings);
    // One message for each service URL of the settings that is not fit to use (see
    // Tavro::Runtime::ServiceUrlRefusal); the runner refuses to start on any.
    static std::vector<std::string> RefusedServiceUrls(const engine::Settings& settings);

    // Build facts and waits, as the parts gave them (tests switch them).
    BuildPlatform platform;
    AuthClient::Delays::Provider delays;
    // The game's attribution manager, as the game installs it.
    GameHooks::AttributionLookup attribution;
    // Host name (and port) of the notification socket, without scheme or trailing slash.
    std::string notificationHost;

    // The login, as ApiUtil::Init leaves it.
    std::string gameId;
    std::shared_ptr<TavroApiClient::ILogger> logger;
    std::shared_ptr<TavroApiClient::Authentication> authentication;
    std::mutex authenticationLock;  // guards the creation of `authentication`
    // Whether the core has started: from then on it writes JSON bodies without null members.
    bool started = false;

    // The dispatcher's queue and the live dispatcher of the current world.
    std::shared_ptr<Tavro::Utilities::ThreadDispatcher::Queue> dispatchQueue =
        std::make_shared<Tavro::Utilities::ThreadDispatcher::Queue>();
    engine::Ref<Tavro::Utilities::ThreadDispatcher> dispatcher;

    // The facade and the one profile client of the facade's profile services.
    std::shared_ptr<TavroApi> facade;
    std::shared_ptr<Tavro::BProfileApi::Api::ProfileRestControllerApi> profileApi;

private:
    std::shared_ptr<IHost> _host;
    std::shared_ptr<const ServiceClients> _clients;
};

}  // namespace Tavro::Api::Core
