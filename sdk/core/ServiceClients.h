#pragma once
// How the client core makes the generated service classes it uses and hands
// out. In the program each class gets its own client runtime over its base
// URL (or over the HTTP client that its caller shares between classes); a test
// puts one client runtime of its own under every class instead, answering
// in-process. Either way the class's operations, request steps and exception
// hook run as they are.
//
// The core sets its one JSON rule on every client it builds: request bodies
// leave out the members that hold none.
#include <memory>

#include "sdk/client/ApiClient.h"
#include "sdk/client/HttpClient.h"
#include "sdk/client/Json.h"

namespace Tavro::Api::Core {

// A client runtime put under every service class in place of the network.
class IServiceBackend : public Tavro::Runtime::ISynchronousClient, public Tavro::Runtime::IAsynchronousClient {};

class ServiceClients {
public:
    // None: over the network.
    explicit ServiceClients(std::shared_ptr<IServiceBackend> backend = nullptr) : _backend(std::move(backend)) {}

    // Through the class's configuration constructor: merged over the namespace's
    // global configuration, with a client runtime of its own.
    template <typename Api>
    std::shared_ptr<Api> Build(const std::shared_ptr<typename Api::ConfigurationType>& configuration) const {
        if (_backend) return std::make_shared<Api>(_backend, _backend, Merged<Api>(configuration));
        return Configured(std::make_shared<Api>(configuration));
    }

    // Over an HTTP client and handler that the caller shares between classes and keeps.
    template <typename Api>
    std::shared_ptr<Api> Build(const std::shared_ptr<Tavro::Runtime::HttpClient>& client,
                               const std::shared_ptr<typename Api::ConfigurationType>& configuration,
                               const std::shared_ptr<Tavro::Runtime::HttpClientHandler>& handler) const {
        if (_backend) return std::make_shared<Api>(_backend, _backend, Merged<Api>(configuration));
        return Configured(std::make_shared<Api>(client, configuration, handler));
    }

    // Through the parameterless constructor: the namespace's global configuration alone.
    template <typename Api>
    std::shared_ptr<Api> BuildDefault() const {
        using Global = typename Api::GlobalConfigurationType;
        if (_backend) return std::make_shared<Api>(_backend, _backend, Global::Instance());
        return Configured(std::make_shared<Api>());
    }

    // How the core writes JSON bodies.
    static std::shared_ptr<const Tavro::Runtime::JsonSerializerSettings> JsonSettings() {
        static const auto settings = [] {
            auto s = std::make_shared<Tavro::Runtime::JsonSerializerSettings>();
            s->IgnoreNullValues = true;
            return std::shared_ptr<const Tavro::Runtime::JsonSerializerSettings>(s);
        }();
        return settings;
    }

private:
    template <typename Api>
    static Tavro::Runtime::ReadableConfigurationPtr Merged(
        const std::shared_ptr<typename Api::ConfigurationType>& configuration) {
        using Configuration = typename Api::ConfigurationType;
        return Configuration::MergeConfigurations(Api::GlobalConfigurationType::Instance(), configuration);
    }
    template <typename Api>
    static std::shared_ptr<Api> Configured(std::shared_ptr<Api> api) {
        if (const auto& runtime = api->ApiClient()) runtime->SerializerSettings = JsonSettings();
        return api;
    }

    std::shared_ptr<IServiceBackend> _backend;
};

}  // namespace Tavro::Api::Core
