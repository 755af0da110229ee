#include "platform/remoteconfig/DesktopRemoteConfigService.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace platform::remoteconfig {

ConfigValues DesktopRemoteConfigService::ParseDocument(const std::string& text) {
    auto doc = nlohmann::ordered_json::parse(text);
    if (!doc.is_object()) throw std::runtime_error("remote configuration file is not a JSON object");
    ConfigValues values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        std::string textValue;
        if (v.is_string()) textValue = v.get<std::string>();
        else if (v.is_null()) textValue = "";
        else textValue = v.dump();
        values.emplace_back(it.key(), ConfigValue(std::move(textValue)));
    }
    return values;
}

base::Task<DependencyStatus> DesktopRemoteConfigService::CheckAndFixDependenciesAsync() {
    return base::Task<DependencyStatus>::FromResult(DependencyStatus::Available);
}

base::Task<void> DesktopRemoteConfigService::FetchAsync(std::chrono::seconds) {
    try {
        ConfigValues values;
        std::error_code ec;
        if (std::filesystem::exists(_file, ec)) {
            std::ifstream in(_file, std::ios::binary);
            if (!in) throw std::runtime_error("cannot open " + _file.string());
            std::stringstream buffer;
            buffer << in.rdbuf();
            values = ParseDocument(buffer.str());
        }
        _fetched = std::move(values);
        auto now = std::chrono::system_clock::now().time_since_epoch();
        _fetchedTime = ServiceTime{std::chrono::duration_cast<std::chrono::microseconds>(now).count(),
                                   DateTimeKind::Utc, 0};
        return base::CompletedTask();
    } catch (...) {
        return base::Task<void>::FromException(std::current_exception());
    }
}

base::Task<bool> DesktopRemoteConfigService::ActivateAsync() {
    _active = _fetched;
    _activeTime = _fetchedTime;
    return base::Task<bool>::FromResult(true);
}

}  // namespace platform::remoteconfig
