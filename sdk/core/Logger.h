#pragma once
// The log face of the authentication client. The game hands in a logger that
// forwards to the engine log; without one, lines go to the console.
#include <string>

namespace TavroApiClient {

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(const std::string& message) = 0;
    virtual void LogWarning(const std::string& message) = 0;
    virtual void LogError(const std::string& message) = 0;
};

class ConsoleLogger : public ILogger {
public:
    void Log(const std::string& message) override;
    void LogWarning(const std::string& message) override;  // "WARNING: " on standard output
    void LogError(const std::string& message) override;    // "ERROR: " on standard error
};

}  // namespace TavroApiClient

namespace Tavro::Api::Core {

// Forwards the client library's three levels, unchanged, to the engine log.
class TavroLoggerForApi : public TavroApiClient::ILogger {
public:
    void Log(const std::string& message) override;
    void LogWarning(const std::string& message) override;
    void LogError(const std::string& message) override;
};

}  // namespace Tavro::Api::Core
