/*
 * Two sinks for the same three levels: the console logger marks warnings and errors with a prefix,
 * while the forwarding one passes the bare text and keeps the level by the base function it calls.
 */
#include "sdk/core/Logger.h"

#include <cstdio>
#include <iostream>

#include "base/Log.h"

namespace TavroApiClient {

// std::endl flushes each line, so logged text does not wait in the buffer.
void ConsoleLogger::Log(const std::string& message) { std::cout << message << std::endl; }
void ConsoleLogger::LogWarning(const std::string& message) { std::cout << "WARNING: " << message << std::endl; }
void ConsoleLogger::LogError(const std::string& message) { std::cerr << "ERROR: " << message << std::endl; }

}  // namespace TavroApiClient

namespace Tavro::Api::Core {

void TavroLoggerForApi::Log(const std::string& message) { base::LogInfo(message); }
void TavroLoggerForApi::LogWarning(const std::string& message) { base::LogWarning(message); }
void TavroLoggerForApi::LogError(const std::string& message) { base::LogError(message); }

}  // namespace Tavro::Api::Core
