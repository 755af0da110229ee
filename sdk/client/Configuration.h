#pragma once
// Per-service settings. One implementation serves all thirteen service client
// namespaces; each namespace instantiates Configuration<Tag> and
// GlobalConfiguration<Tag> over its own tag, so each keeps its own
// process-wide default, default exception factory and defaults (base URL,
// server list, API version).
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/client/ApiException.h"
#include "sdk/client/Http.h"
#include "sdk/client/Json.h"
#include "sdk/client/ServiceTable.h"
#include "sdk/client/StringMap.h"

namespace Tavro::Runtime {

// A server entry: {"url": ..., "description": ..., "variables": {name: {"default_value": ..., "enum_values": [...]}}}.
using ServerEntry = Json;
using ServerList = std::vector<ServerEntry>;
using OperationServerMap = std::map<std::string, ServerList>;
using InputVariables = std::map<std::string, std::optional<std::string>>;

// The folder for temporary files as the platform gives it (with its final separator).
std::string PlatformTempPath();

class IReadableConfiguration {
public:
    virtual ~IReadableConfiguration() = default;
    virtual std::optional<std::string> AccessToken() const = 0;
    virtual StringMapPtr ApiKey() const = 0;
    virtual StringMapPtr ApiKeyPrefix() const = 0;
    virtual std::optional<std::string> BasePath() const = 0;
    virtual std::string DateTimeFormat() const = 0;
    // Deprecated second name of DefaultHeaders: "Use DefaultHeaders instead."
    virtual StringMapPtr DefaultHeader() const = 0;
    virtual StringMapPtr DefaultHeaders() const = 0;
    virtual std::string TempFolderPath() const = 0;
    virtual std::chrono::milliseconds Timeout() const = 0;
    virtual std::shared_ptr<WebProxy> Proxy() const = 0;
    virtual std::optional<std::string> UserAgent() const = 0;
    virtual std::optional<std::string> Username() const = 0;
    virtual std::optional<std::string> Password() const = 0;
    virtual bool UseDefaultCredentials() const = 0;
    virtual std::shared_ptr<OperationServerMap> OperationServers() const = 0;
    virtual std::optional<std::string> GetApiKeyWithPrefix(const std::string& apiKeyIdentifier) const = 0;
    virtual std::optional<std::string> GetOperationServerUrl(const std::optional<std::string>& operation, int index) const = 0;
    virtual std::shared_ptr<X509CertificateCollection> ClientCertificates() const = 0;
    virtual CertificateValidationCallback RemoteCertificateValidationCallback() const = 0;
};

using ReadableConfigurationPtr = std::shared_ptr<IReadableConfiguration>;

// The behaviour shared by every copy; Configuration<Tag> adds the namespace's own statics.
class ConfigurationCore : public IReadableConfiguration {
public:
    static constexpr const char* Version = "1.0.0";
    static constexpr const char* ISO8601_DATETIME_FORMAT = "o";

    explicit ConfigurationCore(const ServiceTraits& traits);
    // Defaults, then `basePath` and copies of the three maps' entries.
    ConfigurationCore(const ServiceTraits& traits, const StringMapPtr& defaultHeaders, const StringMapPtr& apiKey,
                      const StringMapPtr& apiKeyPrefix, const std::optional<std::string>& basePath);

    const ServiceTraits& Traits() const { return *_traits; }

    std::optional<std::string> BasePath() const override { return _basePath; }
    virtual void BasePath(std::optional<std::string> value) { _basePath = std::move(value); }
    bool UseDefaultCredentials() const override { return _useDefaultCredentials; }
    virtual void UseDefaultCredentials(bool value) { _useDefaultCredentials = value; }
    StringMapPtr DefaultHeader() const override { return DefaultHeaders(); }
    virtual void DefaultHeader(StringMapPtr value) { DefaultHeaders(std::move(value)); }
    StringMapPtr DefaultHeaders() const override { return _defaultHeaders; }
    virtual void DefaultHeaders(StringMapPtr value) { _defaultHeaders = std::move(value); }
    std::chrono::milliseconds Timeout() const override { return _timeout; }
    virtual void Timeout(std::chrono::milliseconds value) { _timeout = value; }
    std::shared_ptr<WebProxy> Proxy() const override { return _proxy; }
    virtual void Proxy(std::shared_ptr<WebProxy> value) { _proxy = std::move(value); }
    std::optional<std::string> UserAgent() const override { return _userAgent; }
    virtual void UserAgent(std::optional<std::string> value) { _userAgent = std::move(value); }
    std::optional<std::string> Username() const override { return _username; }
    virtual void Username(std::optional<std::string> value) { _username = std::move(value); }
    std::optional<std::string> Password() const override { return _password; }
    virtual void Password(std::optional<std::string> value) { _password = std::move(value); }
    std::optional<std::string> AccessToken() const override { return _accessToken; }
    virtual void AccessToken(std::optional<std::string> value) { _accessToken = std::move(value); }
    std::string TempFolderPath() const override { return _tempFolderPath; }
    // Empty: the platform's folder; else the folder is created when missing and a separator appended.
    virtual void TempFolderPath(const std::string& value);
    std::string DateTimeFormat() const override { return _dateTimeFormat; }
    // Empty stores "o".
    virtual void DateTimeFormat(const std::string& value) { _dateTimeFormat = value.empty() ? "o" : value; }
    StringMapPtr ApiKeyPrefix() const override { return _apiKeyPrefix; }
    // Null fails with "ApiKeyPrefix collection may not be null."
    virtual void ApiKeyPrefix(StringMapPtr value);
    StringMapPtr ApiKey() const override { return _apiKey; }
    // Null fails with "ApiKey collection may not be null."
    virtual void ApiKey(StringMapPtr value);
    virtual std::shared_ptr<ServerList> Servers() const { return _servers; }
    virtual void Servers(std::shared_ptr<ServerList> value);
    std::shared_ptr<OperationServerMap> OperationServers() const override { return _operationServers; }
    virtual void OperationServers(std::shared_ptr<OperationServerMap> value);
    std::shared_ptr<X509CertificateCollection> ClientCertificates() const final { return _clientCertificates; }
    void ClientCertificates(std::shared_ptr<X509CertificateCollection> value) { _clientCertificates = std::move(value); }
    CertificateValidationCallback RemoteCertificateValidationCallback() const final { return _certificateCallback; }
    void RemoteCertificateValidationCallback(CertificateValidationCallback value) { _certificateCallback = std::move(value); }

    std::optional<std::string> GetApiKeyWithPrefix(const std::string& apiKeyIdentifier) const final;
    void AddApiKey(const std::string& key, const std::string& value);
    void AddApiKeyPrefix(const std::string& key, const std::string& value);

    std::string GetServerUrl(int index) const;
    std::string GetServerUrl(int index, const std::optional<InputVariables>& inputVariables) const;
    std::optional<std::string> GetOperationServerUrl(const std::optional<std::string>& operation, int index) const final;
    std::optional<std::string> GetOperationServerUrl(const std::optional<std::string>& operation, int index,
                                                     const std::optional<InputVariables>& inputVariables) const;

    static std::string ToDebugReport(const ServiceTraits& traits);
    // Lays `second` over `first` into `result`, a freshly built configuration.
    static void MergeInto(ConfigurationCore& result, const IReadableConfiguration& first, const IReadableConfiguration& second);

private:
    std::string GetServerUrl(const ServerList& servers, int index, const std::optional<InputVariables>& inputVariables) const;

    const ServiceTraits* _traits;
    std::optional<std::string> _basePath;
    bool _useDefaultCredentials = false;
    StringMapPtr _apiKey;
    StringMapPtr _apiKeyPrefix;
    std::string _dateTimeFormat;
    std::string _tempFolderPath;
    std::shared_ptr<ServerList> _servers;
    std::shared_ptr<OperationServerMap> _operationServers;
    StringMapPtr _defaultHeaders;
    std::chrono::milliseconds _timeout{100'000};
    std::shared_ptr<WebProxy> _proxy;
    std::optional<std::string> _userAgent;
    std::optional<std::string> _username;
    std::optional<std::string> _password;
    std::shared_ptr<X509CertificateCollection> _clientCertificates;
    std::optional<std::string> _accessToken;
    CertificateValidationCallback _certificateCallback;
};

template <typename Tag>
class GlobalConfiguration;

template <typename Tag>
class Configuration : public ConfigurationCore {
public:
    Configuration() : ConfigurationCore(Tag::Traits()) {}
    Configuration(const StringMapPtr& defaultHeaders, const StringMapPtr& apiKey, const StringMapPtr& apiKeyPrefix)
        : ConfigurationCore(Tag::Traits(), defaultHeaders, apiKey, apiKeyPrefix, ServiceBaseUrls::BaseUrl(Tag::Traits())) {}
    Configuration(const StringMapPtr& defaultHeaders, const StringMapPtr& apiKey, const StringMapPtr& apiKeyPrefix,
                  const std::optional<std::string>& basePath)
        : ConfigurationCore(Tag::Traits(), defaultHeaders, apiKey, apiKeyPrefix, basePath) {}

    // The factory the Api classes take when they are built.
    static inline const ExceptionFactory DefaultExceptionFactory = &DefaultApiExceptionFactory;

    static std::string ToDebugReport() { return ConfigurationCore::ToDebugReport(Tag::Traits()); }

    // `second` laid over `first`. Without a second: `first` itself (or the process-wide
    // default when there is no first either). Otherwise a new Configuration whose maps
    // unite both (the second's value wins on a shared key) and whose settings are the
    // second's unless it has none; Timeout and UseDefaultCredentials are always the second's.
    static ReadableConfigurationPtr MergeConfigurations(const ReadableConfigurationPtr& first,
                                                        const ReadableConfigurationPtr& second);
};

template <typename Tag>
class GlobalConfiguration : public Configuration<Tag> {
public:
    GlobalConfiguration(const StringMapPtr& defaultHeader, const StringMapPtr& apiKey, const StringMapPtr& apiKeyPrefix,
                        const std::optional<std::string>& basePath)
        : Configuration<Tag>(defaultHeader, apiKey, apiKeyPrefix, basePath) {}

    // The process-wide default of this service client; never empty unless a caller stores nothing.
    static ReadableConfigurationPtr Instance() { return Slot().load(); }
    static void Instance(ReadableConfigurationPtr value) {
        std::lock_guard lock(GlobalConfigSync());
        Slot().store(std::move(value));
    }

    // The default instance follows the service's base URL setting until a base path is set on it.
    std::optional<std::string> BasePath() const override {
        if (_followsSetting) return ServiceBaseUrls::BaseUrl(Tag::Traits());
        return Configuration<Tag>::BasePath();
    }
    void BasePath(std::optional<std::string> value) override {
        _followsSetting = false;
        Configuration<Tag>::BasePath(std::move(value));
    }

private:
    GlobalConfiguration() : _followsSetting(true) {}
    bool _followsSetting = false;
    static std::mutex& GlobalConfigSync() {
        static std::mutex sync;
        return sync;
    }
    static std::atomic<ReadableConfigurationPtr>& Slot() {
        static std::atomic<ReadableConfigurationPtr> slot{
            ReadableConfigurationPtr(new GlobalConfiguration())};
        return slot;
    }
};

template <typename Tag>
ReadableConfigurationPtr Configuration<Tag>::MergeConfigurations(const ReadableConfigurationPtr& first,
                                                                 const ReadableConfigurationPtr& second) {
    if (!second) return first ? first : GlobalConfiguration<Tag>::Instance();
    if (!first) throw base::ArgumentNullException("first");
    auto result = std::make_shared<Configuration<Tag>>();
    ConfigurationCore::MergeInto(*result, *first, *second);
    return result;
}

}  // namespace Tavro::Runtime
